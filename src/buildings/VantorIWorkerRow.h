#pragma once
// A row of a panel that shows one worker (the coordinate center's homeless list): the panel that
// makes the row hands it its worker; the row keeps its own texts and buttons.

namespace vantor {

class VantorWorker;

class VantorIWorkerRow {
 public:
  virtual ~VantorIWorkerRow() = default;
  virtual void SetWorker(VantorWorker& worker) = 0;
};

}  // namespace vantor
