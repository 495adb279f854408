#pragma once
// Which worker a press picks. At the usual zoom a worker is a few pixels tall and often stands in
// front of (or inside the box of) a building, so the collider under the pointer is a poor guide:
// a press picks the worker it lands on, or failing that the worker drawn nearest to it within
// kPickRadius, and a picked worker takes the press from whatever building or site lies behind.

namespace vantor {

class Scene;
class VantorWorker;

// dp on screen from a worker's upright line (feet to head) within which a press picks it.
inline constexpr float kWorkerPickRadius = 24;

// The worker a primary press this frame picks, or nullptr: no press this frame, a press on the
// interface or in a letterbox bar, or no worker near it. Worked out once per press and frame,
// whoever asks first.
VantorWorker* WorkerUnderPress(Scene& scene);

}  // namespace vantor
