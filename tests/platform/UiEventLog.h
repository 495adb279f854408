#pragma once
// A component that writes down what the interface told it, for tests of buttons and sliders.

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace vantor::test {

class EventLog : public ComponentOf<EventLog> {
 public:
  std::vector<std::string> events;
  void Press() { events.push_back("press"); }
  void Release() { events.push_back("release"); }
  void Leave() { events.push_back("leave"); }
  void Click() { events.push_back("click"); }
  void Value(float v) { events.push_back("value " + std::to_string(static_cast<int>(v))); }
};

// A button on `o` whose four pointer events go to `log`.
inline Button& LoggedButton(GameObject& o, EventLog& log) {
  Button& b = o.AddComponent<Button>();
  b.onPress.Bind(log, &EventLog::Press);
  b.onRelease.Bind(log, &EventLog::Release);
  b.onPointerLeave.Bind(log, &EventLog::Leave);
  b.onClick.Bind(log, &EventLog::Click);
  return b;
}

}  // namespace vantor::test
