#include "content/CameraRigData.h"

#include <cmath>

namespace vantor {
namespace {

Vec3 Triple(const DataNode& n) {
  auto items = n.Items();
  if (items.size() != 3) n.Fail("[x, y, z] in metres");
  return {items[0].Float(), items[1].Float(), items[2].Float()};
}

float AtLeast(const DataNode& n, float minimum, const char* what) {
  float v = n.Float();
  if (!(v >= minimum) || !std::isfinite(v)) n.Fail(what);
  return v;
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
  if (!(out.min.x <= out.max.x && out.min.y <= out.max.y && out.min.z <= out.max.z))
    box["max"].Fail("a corner at least as large as min on every axis");
  out.start = Triple(node["start"]);
  if (out.start.x < out.min.x || out.start.x > out.max.x || out.start.y < out.min.y || out.start.y > out.max.y ||
      out.start.z < out.min.z || out.start.z > out.max.z)
    node["start"].Fail("a position inside the box");
  out.pitch = node["pitch"].Float();
  if (!(out.pitch > 0 && out.pitch < 90)) node["pitch"].Fail("degrees below the horizon, above 0 and below 90");
  out.heading = node["heading"].Float();
  if (!std::isfinite(out.heading)) node["heading"].Fail("a heading in degrees");
  DataNode offset = node["followOffset"];
  auto pair = offset.Items();
  if (pair.size() != 2) offset.Fail("[x, z] in metres");
  out.addX = pair[0].Float();
  out.addZ = pair[1].Float();
  out.smoothTime = AtLeast(node["smoothTime"], 0.01f, "seconds, at least 0.01");
  out.wheelStep = AtLeast(node["wheelStep"], 0, "metres per wheel notch, 0 or more");
  out.pinchPerPixel = AtLeast(node["pinchPerPixel"], 0, "metres per pixel, 0 or more");
  out.dragThreshold = AtLeast(node["dragThreshold"], 0, "pixels, 0 or more");
  out.touchMarker = node["touchMarker"].Bool();
  out.letterbox = node["letterbox"].Bool();
  return out;
}

}  // namespace vantor
