"""Writes settings.svg: a cog wheel of eight teeth with a round hole, as two
filled paths (the wheel with its hole, and the teeth), in a 24 by 24 view box.

Usage: make_settings_icon.py > settings.svg
"""
import math

CENTRE = 12.0
BODY_RADIUS = 7.6
HOLE_RADIUS = 3.2
TOOTH_ROOT = 7.0    # the teeth start inside the body so that they join it
TOOTH_TIP = 10.6
TEETH = 8
ROOT_HALF_WIDTH = 2.1
TIP_HALF_WIDTH = 1.5


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def circle(r):
    # Two arcs make a full circle; the hole runs the other way round.
    top = CENTRE - r
    bottom = CENTRE + r
    return "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ" % (
        f(CENTRE), f(top), f(r), f(r), f(CENTRE), f(bottom), f(r), f(r), f(CENTRE), f(top))


def hole(r):
    top = CENTRE - r
    bottom = CENTRE + r
    return "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
        f(CENTRE), f(top), f(r), f(r), f(CENTRE), f(bottom), f(r), f(r), f(CENTRE), f(top))


def point(angle, radius, across):
    # radius along the tooth's axis, `across` to its side
    ca, sa = math.cos(angle), math.sin(angle)
    return CENTRE + radius * ca - across * sa, CENTRE + radius * sa + across * ca


def teeth():
    parts = []
    for i in range(TEETH):
        a = 2 * math.pi * i / TEETH
        corners = [point(a, TOOTH_ROOT, -ROOT_HALF_WIDTH), point(a, TOOTH_TIP, -TIP_HALF_WIDTH),
                   point(a, TOOTH_TIP, TIP_HALF_WIDTH), point(a, TOOTH_ROOT, ROOT_HALF_WIDTH)]
        parts.append("M" + "L".join("%s %s" % (f(x), f(y)) for x, y in corners) + "Z")
    return "".join(parts)


print('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">')
print('  <path fill="#000" fill-rule="evenodd" d="%s%s"/>' % (circle(BODY_RADIUS), hole(HOLE_RADIUS)))
print('  <path fill="#000" d="%s"/>' % teeth())
print('</svg>')
