/*
 * Turns the camera node of the data into a CameraRigData, checking each number's range as it
 * reads. The box is read before the start position, because the start is checked against it. A
 * value that breaks a rule ends the parse through Fail on its node, so a caller gets a complete
 * rig or none.
 */
#include "content/CameraRigData.h"

namespace vantor {
namespace {

Vec3 Triple(const DataNode& n) {
  auto items = n.Items();
  if (items.size() != 3) n.Fail("[x, y, z] in metres");
  constexpr float kFar = 10000;  // metres; beyond the largest ground
  return {items[0].Number(-kFar, kFar), items[1].Number(-kFar, kFar), items[2].Number(-kFar, kFar)};
}


}  // namespace

CameraRigData ParseCameraRig(const DataNode& node) {
  node.AllowOnly({"start", "pitch", "heading", "box", "followOffset", "smoothTime", "wheelStep", "pinchPerPixel",
                  "dragThreshold", "touchMarker", "letterbox"});
  CameraRigData out;
  DataNode box = node["box"];
  box.AllowOnly({"min", "max"});
  out.min = Triple(box["min"]);
  out.max = Triple(box["max"]);
  // Equal corners pass: min.y and max.y both 20 would pin the height at 20.
  if (!(out.min.x <= out.max.x && out.min.y <= out.max.y && out.min.z <= out.max.z))
    box["max"].Fail("a corner at least as large as min on every axis");
  out.start = Triple(node["start"]);
  // The bounds are inclusive, so a start exactly on a face of the box is accepted.
  if (out.start.x < out.min.x || out.start.x > out.max.x || out.start.y < out.min.y || out.start.y > out.max.y ||
      out.start.z < out.min.z || out.start.z > out.max.z)
    node["start"].Fail("a position inside the box");
  out.pitch = node["pitch"].Number(1, 89);
  out.heading = node["heading"].Number(-360, 360);
  DataNode offset = node["followOffset"];
  auto pair = offset.Items();
  if (pair.size() != 2) offset.Fail("[x, z] in metres");
  out.addX = pair[0].Number(-1000, 1000);
  out.addZ = pair[1].Number(-1000, 1000);
  // Zero is refused here, while the steps and the threshold below accept it.
  out.smoothTime = node["smoothTime"].Number(0.01f, 10);
  out.wheelStep = node["wheelStep"].Number(0, 100);
  out.pinchPerPixel = node["pinchPerPixel"].Number(0, 10);
  out.dragThreshold = node["dragThreshold"].Number(0, 200);
  out.touchMarker = node["touchMarker"].Bool();
  out.letterbox = node["letterbox"].Bool();
  return out;
}

}  // namespace vantor
