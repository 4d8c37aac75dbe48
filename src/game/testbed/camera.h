// The over-the-shoulder camera. It follows a target (`LookAt`) from behind and beside, turned
// by two drag axes of the on-screen controls ("Mouse X" turns, "Mouse Y" tilts), keeps out of
// walls with a line test from the target's head back to the camera, and puts an aim marker
// ten units in front of itself. Aiming and crouching each have their own shoulder offset;
// aiming also has its own pitch limits and a slower tilt. The shoulder offset and the small
// aim correction for steep looks ease in by a fixed share per frame, so a new offset takes
// about twenty frames to settle. It runs after all per-frame updates, so the target has
// already moved this frame. Its object survives scene loads; in a scene that does not have
// its target it stays where it is.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class camera : public Component {
public:
    // Settings.
    bool IsAimed = false;
    bool IsAimedInCoverLeft = false;
    bool IsCrouched = false;
    bool CanControll = false;  // switched on when the component starts
    ObjectRef LookAt;
    ObjectRef MCamera;  // the moved object: this one, from the start
    ObjectRef AimTarget;
    float targetHeight = 1.7f;
    float distance = 4.0f;
    float maxDistance = 4.0f;
    float minDistance = 1.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int yAimMinLimit = -36;
    int yAimMaxLimit = 58;
    Vec3 Pivot{-0.32f, 0.11f, 1.14f};
    Vec3 PivotCrouch{-0.32f, 0.1f, 1.14f};
    Vec3 AimPivot{-0.21f, 0.03f, 0.29f};
    Vec3 AimCrouchPivot{-0.27f, 0.16f, 0.3f};
    Vec3 AimInCoverLeftPivot{-0.21f, 0.03f, 0.29f};
    float AdjustAimUpAfter = -24.0f;
    Vec3 AdjustAimUp{0.0f, -0.05f, -0.11f};
    float AdjustAimDownAfter = 24.0f;
    Vec3 AdjustAimDown{0.0f, -0.08f, -0.33f};

    // State carried from frame to frame; not scene settings. Pitch is positive looking down.
    float x = 0.0f;     // yaw, always -xAim
    float y = 0.0f;     // pitch in normal mode
    float xAim = 0.0f;  // accumulated yaw input
    float yAim = 0.0f;  // pitch in aiming mode; a copy of y otherwise
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    float correctedDistance = 0.0f;
    Vec3 diffPivot{0.0f};
    Vec3 AdjustAimVector{0.0f};

    float AimX() const { return xAim; }
    float AimY() const { return yAim; }

    // Wraps an angle by one turn when it lies beyond +-360, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void loaded() override;
    void start() override;
    void lateUpdate() override;

    static void describe(Describe<camera>& d);

private:
    void adjustAim();
    Vec3 shoulderOffset() const;
};

}  // namespace rb
