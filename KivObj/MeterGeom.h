#pragma once
#include <QPoint>
#include <cmath>
#include <cstdlib>

// Points of the meters' dials.
namespace MeterGeom {

// A coordinate that misses a whole pixel only by rounding counts as that pixel.
inline int Trunc(double v)
{
    const double r = std::round(v);
    return int(std::abs(v - r) < 1e-9 ? r : v);
}

// The point rho away from (cx, cy) at angle a: angle 0 points left, pi/2 up; growing
// angles turn clockwise on the screen.
inline QPoint AtAngle(int cx, int cy, double rho, double a)
{
    return {Trunc(cx - rho * std::cos(a)), Trunc(cy - rho * std::sin(a))};
}

} // namespace MeterGeom
