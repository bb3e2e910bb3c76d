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
    explicit CRechenAbbruch(int code = 1) noexcept : m_nCode(code) {}
    int GetCode() const noexcept { return m_nCode; }
    const char* what() const noexcept override { return "calculation aborted"; }

private:
    int m_nCode;
};

}  // namespace kestrel
