"""The nine runner pictures: six phases of a stride, the finish, the podium, the fall."""

import math

from canvas import (BLACK, BLUE, GREY, MAROON, NAVY, RED, SILVER, WHITE, YELLOW,
                    Canvas)
import pixel_font

SIZE = 32
GROUND = 30

# Angles in degrees from straight down, positive towards the running direction (right).
THIGH, SHIN, TORSO, UPPER_ARM, FOREARM, NECK = 7.0, 7.0, 9.0, 5.0, 5.0, 4.0
LEAN = 15
RUNNING_SCALE = 0.85

# Thigh and shin of the near leg over the six phases; the far leg is three phases on.
STRIDE = [(40, 15), (15, 0), (-20, -25), (-35, -85), (0, -70), (45, -15)]
FLIGHT_PHASES = (0, 3)


def _point(start, angle, length, scale):
    radians = math.radians(angle)
    return (start[0] + scale * length * math.sin(radians),
            start[1] + scale * length * math.cos(radians))


class Pose:
    def __init__(self, near_leg, far_leg, near_arm, far_arm, torso=180 - LEAN):
        self.near_leg, self.far_leg = near_leg, far_leg
        self.near_arm, self.far_arm = near_arm, far_arm
        self.torso = torso

    def lowest_foot(self, hip, scale):
        feet = []
        for thigh, shin in (self.near_leg, self.far_leg):
            knee = _point(hip, thigh, THIGH, scale)
            feet.append(_point(knee, shin, SHIN, scale)[1])
        return max(feet)


def draw_figure(canvas, hip, pose, scale=1.0):
    neck = _point(hip, pose.torso, TORSO, scale)
    head = _point(neck, pose.torso, NECK, scale)
    thickness = 2 if scale >= 0.6 else 1

    def limb(start, angles, lengths, colour):
        joint = _point(start, angles[0], lengths[0], scale)
        end = _point(joint, angles[1], lengths[1], scale)
        canvas.line(*start, *joint, colour, thickness)
        canvas.line(*joint, *end, colour, thickness)
        return end

    limb(hip, pose.far_leg, (THIGH, SHIN), NAVY)
    limb(neck, pose.far_arm, (UPPER_ARM, FOREARM), MAROON)
    canvas.line(*hip, *neck, RED, thickness + 1)
    foot = limb(hip, pose.near_leg, (THIGH, SHIN), BLUE)
    canvas.set(round(foot[0]) + 1, round(foot[1]), BLACK)
    limb(neck, pose.near_arm, (UPPER_ARM, FOREARM), RED)
    radius = 3.0 * scale
    canvas.disc(head[0], head[1], radius + 0.6, BLACK)
    canvas.disc(head[0], head[1], radius - 0.6, YELLOW)


def _ground(canvas):
    canvas.line(0, GROUND + 1, SIZE - 1, GROUND + 1, GREY)


def _hip_on_ground(pose, x, lift=0, scale=1.0):
    probe = (x, 0.0)
    return (x, GROUND - pose.lowest_foot(probe, scale) - lift)


def running(phase):
    canvas = Canvas(SIZE, SIZE, SILVER)
    _ground(canvas)
    near_leg = STRIDE[phase]
    far_leg = STRIDE[(phase + 3) % 6]
    near_arm_swing = -0.9 * near_leg[0]
    far_arm_swing = -0.9 * far_leg[0]
    pose = Pose(near_leg, far_leg,
                (near_arm_swing, near_arm_swing + 90),
                (far_arm_swing, far_arm_swing + 90))
    lift = 2 if phase in FLIGHT_PHASES else 0
    draw_figure(canvas, _hip_on_ground(pose, 14, lift, RUNNING_SCALE), pose, RUNNING_SCALE)
    return canvas


def finish():
    canvas = Canvas(SIZE, SIZE, SILVER)
    _ground(canvas)
    canvas.line(28, 9, 28, GROUND, GREY)
    canvas.line(29, 9, 29, GROUND, WHITE)
    pose = Pose((15, 0), (-30, -60), (155, 170), (-150, -165))
    hip = _hip_on_ground(pose, 13, 0, RUNNING_SCALE)
    draw_figure(canvas, hip, pose, RUNNING_SCALE)
    chest_y = round(hip[1]) - 6
    canvas.line(18, chest_y, 27, chest_y + 3, WHITE)
    canvas.line(19, chest_y + 1, 27, chest_y + 4, RED)
    canvas.line(9, chest_y, 3, chest_y + 6, WHITE)
    canvas.line(8, chest_y + 1, 2, chest_y + 7, RED)
    return canvas


def podium():
    canvas = Canvas(SIZE, SIZE, SILVER)
    steps = [("2", 1, 22), ("1", 11, 20), ("3", 21, 23)]
    for digit, left, top in steps:
        canvas.fill_rect(left, top, left + 10, GROUND + 2, WHITE)
        canvas.frame_rect(left, top, left + 10, GROUND + 2, GREY)
        pixel_font.draw_text(canvas, left + 3, top + 1, digit, NAVY)
    pose = Pose((-8, 0), (8, 0), (125, 150), (-125, -150), torso=180)
    scale = 0.6
    draw_figure(canvas, _hip_on_ground(pose, 16, GROUND - 19, scale), pose, scale)
    return canvas


def fallen():
    canvas = Canvas(SIZE, SIZE, SILVER)
    _ground(canvas)
    pixel_font.draw_text(canvas, 5, 1, "Hups", RED)
    canvas.line(29, 2, 29, 6, RED)
    canvas.set(29, 8, RED)
    pose = Pose((150, 120), (130, 165), (-150, -120), (-170, -140), torso=-80)
    draw_figure(canvas, (17.0, 27.0), pose, RUNNING_SCALE)
    return canvas


def pictures():
    """Picture number to canvas; numbers 100 to 108."""
    result = {100 + phase: running(phase) for phase in range(6)}
    result[106] = finish()
    result[107] = podium()
    result[108] = fallen()
    return result
