// The looks of the template parts, as the data files give them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ColonyScene.h"
#include "content/DataFile.h"
#include "content/GameContent.h"
#include "content/PartVisuals.h"
#include "core/VantorExtensions.h"
#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "platform/Visual.h"

namespace vantor {
namespace {

// Checks that the looks in the template data files reach the objects built from them, and that a
// wrong look or part path is refused with its place. The shipped data is loaded and laid out as a
// colony whose templates are searched for Visual components; the later tests run the parser and
// ApplyPartVisuals on small hand-made inputs. This recursive count covers an object and all its
// descendants, so a look placed on a nested part is found too.
int VisualsIn(const GameObject& o) {
  int n = static_cast<int>(o.GetComponents<Visual>().size());
  for (const GameObject* child : o.children()) n += VisualsIn(*child);
  return n;
}

class ShippedLooks : public ::testing::Test {
 protected:
  ShippedLooks() : content(LoadGameContent(platform, VANTOR_DATA_DIR)) {}
  // Must stay declared before content: members are built in declaration order, and content's
  // initializer already loads through this platform.
  HeadlessPlatform platform{1, /*realFiles=*/true};
  GameContent content;
};

TEST_F(ShippedLooks, EveryBuildingSiteDepositWorkerAndTheMapHaveALook) {
  Scene scene(platform);
  ColonyScene colony = BuildColonyScene(scene, content);
  const BuildingTemplates& b = colony.buildingTemplates;
  // A missing template ends the test at the ASSERT, since the lines after it dereference the
  // pointer; a missing look is recorded and the loop goes on.
  for (GameObject* building : {b.restArea, b.kitchen, b.minprod, b.waremine, b.coordinateCenter}) {
    ASSERT_NE(building, nullptr);
    EXPECT_NE(building->GetComponent<Visual>(), nullptr) << building->name() << "'s body";
    for (const GameObject* part : building->children())
      if (part->name().starts_with("door")) {
        EXPECT_NE(part->GetComponent<Visual>(), nullptr) << building->name();
      }
  }
  for (GameObject* job : {b.kitchen, b.minprod, b.waremine}) {
    // FindChild takes a path here, so this reaches the marker inside the \"work area\" child, not
    // a direct child of the building.
    const GameObject* marker = job->FindChild("work area/marker");
    ASSERT_NE(marker, nullptr);
    const Visual* look = marker->GetComponent<Visual>();
    ASSERT_NE(look, nullptr) << job->name();
    EXPECT_EQ(look->material, VisualMaterial::Translucent) << job->name();
  }
  // The records come from the registry that BuildColonyScene filled, not from the data file, so
  // this sees the templates the game would use. The look may sit on any part of the site, hence
  // the recursive count.
  for (const VantorDataExtension& record : VantorExtensions::current->extensions) {
    ASSERT_TRUE(record.extension) << static_cast<int>(record.typeExtension);
    EXPECT_GT(VisualsIn(*record.extension), 0) << record.extension->name();
  }
  ASSERT_NE(colony.oreDeposit, nullptr);
  EXPECT_GT(VisualsIn(*colony.oreDeposit), 0);
  EXPECT_NE(colony.workerTemplate->FindChild("body")->GetComponent<Visual>(), nullptr);
  ASSERT_NE(colony.ground->GetComponent<Visual>(), nullptr);
  // The ground's look has to be as wide as the map data says, so its size follows map.json rather
  // than a number of its own.
  EXPECT_EQ(colony.ground->GetComponent<Visual>()->size.x, content.map.groundSize.x);
  ASSERT_NE(colony.buildableArea->GetComponent<Visual>(), nullptr);
  EXPECT_EQ(colony.buildableArea->GetComponent<Visual>()->material, VisualMaterial::Translucent);
}

TEST_F(ShippedLooks, APartThatIsNotThereStopsTheStartNamingThePlace) {
  // The pattern is misspelt on purpose and added after loading, because a path can be matched with
  // parts only once the template exists. The third field is the place, which the message must
  // repeat in front of the complaint.
  content.buildingTemplates.kitchen.visuals.push_back(
      {"doro*", {}, "templates/buildings.json: at /kitchen/visuals/doro*"});
  Scene scene(platform);
  try {
    BuildColonyScene(scene, content);
    // FAIL returns from the test without throwing, so the catch below does not mistake it for the
    // expected error.
    FAIL() << "a misspelt part went unnoticed";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("templates/buildings.json: at /kitchen/visuals/doro*: \"doro*\" names no part"),
              std::string::npos)
        << e.what();
  }
}

TEST(PartVisuals, PathsNameTheRootChildrenByPrefixAndPartsWithinParts) {
  HeadlessPlatform platform;
  Scene scene(platform);
  GameObject& root = scene.CreateTemplate("shed");
  scene.CreateTemplate("door1", &root);
  scene.CreateTemplate("door2", &root);
  GameObject& area = scene.CreateTemplate("work area", &root);
  GameObject& marker = scene.CreateTemplate("marker", &area);
  scene.CreateTemplate("doormat", &marker);  // not a child of the root: "door*" leaves it alone
  VisualSpec look;
  look.shape = VisualShape::Cone;
  // \".\" is the root itself, a trailing * matches the start of a child's name, and a slash steps
  // down into a part.
  ApplyPartVisuals(root, {{".", look, "here"}, {"door*", look, "here"}, {"work area/marker", look, "here"}});
  EXPECT_EQ(root.GetComponents<Visual>().size(), 1u);
  EXPECT_EQ(root.FindChild("door1")->GetComponent<Visual>()->shape, VisualShape::Cone);
  EXPECT_NE(root.FindChild("door2")->GetComponent<Visual>(), nullptr);
  EXPECT_NE(marker.GetComponent<Visual>(), nullptr);
  // Four looks: the root, door1, door2 and the marker. The work area and the doormat stay bare, so
  // a prefix that searched deeper than the root's children would give 5.
  EXPECT_EQ(VisualsIn(root), 4);
}

TEST(PartVisuals, EachLookRemembersItsPlaceInTheFile) {
  auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
      R"({"visuals": {"door*": {"shape": "box", "color": [1, 0, 0]}, ".": {"shape": "quad", "color": [0, 1, 0]}}})"));
  DataNode node(root, root.get(), "templates/test.json", "");
  const PartVisuals looks = ParseOptionalPartVisuals(node);
  ASSERT_EQ(looks.size(), 2u);
  // The test finds each look by its path, so it does not depend on the order in which the parser
  // returns the members.
  const PartVisual& doors = looks[0].path == "door*" ? looks[0] : looks[1];
  const PartVisual& self = looks[0].path == "door*" ? looks[1] : looks[0];
  EXPECT_EQ(doors.where, "templates/test.json: at /visuals/door*");
  EXPECT_EQ(self.path, ".");
  EXPECT_EQ(self.look.shape, VisualShape::Quad);
  // The node here is the visuals object itself, which has no member called visuals; a missing
  // member gives an empty list rather than an error.
  EXPECT_TRUE(ParseOptionalPartVisuals(DataNode(root, &(*root)["visuals"], "templates/test.json", "/visuals")).empty());
}

TEST(PartVisuals, ABadLookNamesThePlaceAndWhatWasExpected) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"shape": "pyramid", "color": [1, 0, 0]})", "at /look/shape: expected one of box, cylinder, cone, sphere"},
      {R"({"shape": "box"})", "at /look: expected a member \"color\""},
      {R"({"shape": "box", "color": [1, 0, 2]})", "at /look/color/2: expected a number from 0 to 1"},
      {R"({"shape": "box", "color": [1, 0, 0], "material": "velvet"})", "at /look/material: expected one of matte"},
      {R"({"shape": "box", "color": [1, 0, 0], "size": [1, 0, 1]})", "at /look/size/1: expected a number from 0.001 to 1000"},
      {R"({"shape": "box", "color": [1, 0, 0], "offset": [1, 2]})", "at /look/offset: expected [x, y, z] in metres, each from -1000 to 1000"},
      {R"({"shape": "box", "color": [1, 0, 0], "colour": [1, 0, 0]})", "at /look/colour: unexpected member"},
  };
  for (const auto& c : cases) {
    // Each look is wrapped under the key \"look\" so that the pointer handed to the node matches
    // where the value really sits in the document.
    auto root = std::make_shared<const nlohmann::json>(nlohmann::json{{"look", nlohmann::json::parse(c.json)}});
    DataNode node(root, &(*root)["look"], "templates/test.json", "/look");
    try {
      ParseVisual(node);
      // Unlike FAIL this does not return, so the remaining rows still run after one bad look is
      // accepted.
      ADD_FAILURE() << c.json << " was taken";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what() << "\nwanted: " << c.expected;
      // rfind with position 0 can match only at the start, so the message has to open with the
      // file name.
      EXPECT_EQ(std::string(e.what()).rfind("templates/test.json: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace vantor
