#pragma once
// The camera rig's numbers from colony.json ("camera"): where it starts and how it looks down,
// the box it stays in, its offset from a followed object, and how the player's gestures move it.

#include "content/DataFile.h"
#include "platform/Math.h"

namespace vantor {

struct CameraRigData {
  Vec3 start;                // the rig's position in a fresh colony
  float pitch = 0;           // degrees below the horizon
  float heading = 0;         // degrees about the vertical, 0 looking along +z
  Vec3 min, max;             // the box the rig stays in
  float addX = 0, addZ = 0;  // from a followed object to the rig, on the ground
  float smoothTime = 0;
  float wheelStep = 0;       // metres of height per wheel notch
  float pinchPerPixel = 0;   // metres of height per pixel of a pinch
  float dragThreshold = 0;   // pixels before a press drags
  bool touchMarker = false;  // the touch marker steers the camera
  bool letterbox = false;    // the picture is kept at 16:9 with black bars
};

// Throws ContentError naming the place in the file.
CameraRigData ParseCameraRig(const DataNode& node);

}  // namespace vantor
