#pragma once
// The tutorial's dialog, its pages and the hints of its lessons, from data/engagement/tutorial.json.

#include <string>
#include <vector>

#include "engagement/VantorTutorialHint.h"
#include "platform/FileSystem.h"
#include "platform/Localization.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace vantor {

struct TutorialData {
  enum class Does { RestArea, Waremine, Class, Finish };
  struct PageButton {
    std::string term;
    Does does = Does::Finish;
  };
  struct Page {
    std::string text;
    std::vector<PageButton> buttons;
  };
  struct Hint {
    std::string text;
    Vec2 size{260, 64};
    HintTarget target, beside;
    VantorTutorialHint::Side side = VantorTutorialHint::Side::Below;
    Vec2 home{510, 72};
    int32_t backTo = -1;
  };
  Rect dialog{8, 116, 340, 372};
  Rect skip{8, 64, 170, 44};
  std::string skipTerm;
  std::vector<Page> pages;  // at least the opening page and the three follow-up pages
  std::vector<Hint> restArea, waremine, classTask;
};

// Throws ContentError naming the place in the file.
TutorialData LoadTutorialData(const FileSystem& files, const std::string& dataDir, const Localization& terms);

// The tutorial under the interface root; built after every panel its hints point at, so that the
// hints are drawn over them.
GameObject& BuildTutorial(Scene& scene, const TutorialData& data, GameObject& interfaceRoot);

}  // namespace vantor
