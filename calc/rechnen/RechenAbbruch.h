#pragma once
// The integer abort signal of a calculation step.
//
// The condensation search of a section state and the segment balance of a
// concentric air gap give up with the code 1 when they do not converge (or
// meet a non-finite value); the calculation driver catches it, resets its
// calculated flags and tells the user that no solution was found. It is a
// type of its own rather than a thrown int, so that it cannot be confused
// with any other exception on its way up.

#include <exception>

namespace kestrel {

class CRechenAbbruch : public std::exception {
public:
    // The codes: 1 no convergence or a value that is not a number inside a
    // component's own step, 2 the user stopped the run, 3 a completed walk
    // left values that are not numbers (the driver has named the component).
    static constexpr int kKeineKonvergenz = 1;
    static constexpr int kBenutzer = 2;
    static constexpr int kKeineZahl = 3;

    explicit CRechenAbbruch(int code = 1) noexcept : m_nCode(code) {}
    int GetCode() const noexcept { return m_nCode; }
    const char* what() const noexcept override { return "calculation aborted"; }

private:
    int m_nCode;
};

}  // namespace kestrel
