#pragma once
// A plain secant search for a root of a function of one variable.

#include <functional>
#include <optional>

namespace kestrel {

// The root of f, starting from x0 and x1: the first point with |f| below the
// tolerance. Nothing when maxSteps secant steps did not reach it, or when the
// secant has no slope (two equal residuals).
std::optional<double> SekantenSuche(const std::function<double(double)>& f, double x0, double x1, int maxSteps,
                                    double tolerance);

}  // namespace kestrel
