// The extension panel on the real colony, for every kind of the catalog: a tap opens it on the
// site with the camera following the site (the anvil too), the demolition asks first, and the
// confirmation pulls the site down with 50 Trash, whatever else the frame does.

#include <algorithm>

#include "core/VantorExtensions.h"
#include "extensions/VantorExtension.h"
#include "ui/WorkerPanelFixture.h"

namespace vantor::test {
namespace {

class ExtensionPanel : public ::testing::TestWithParam<TypeExtension>, public WorkerPanelFixture {
 protected:
  VantorExtension& PlaceSite() {
    for (const VantorDataExtension& record : VantorExtensions::current->extensions)
      if (record.typeExtension == GetParam()) {
        GameObject& o = scene.Instantiate(*record.extension, Spot(1), Quat{});
        Frames(1);
        return *o.GetComponent<VantorExtension>();
      }
    ADD_FAILURE() << "no catalog record";
    return *static_cast<VantorExtension*>(nullptr);
  }
  bool Listed(const VantorExtension& site) const {
    const auto& list = Manager().extensions;
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &site; });
  }
  void PressOnTools(const std::string& term) { Press(*Tools().container, term); }
};

TEST_P(ExtensionPanel, ATapOpensItOnTheSiteAndTheCameraFollowsTheSite) {
  VantorExtension& site = PlaceSite();
  const size_t mark = Mark();
  TapOn(site.gameObject(), 0.5f);
  ASSERT_TRUE(Shown(Tools().container));
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.press"});
  EXPECT_EQ(Tools().targetExtension.get(), &site.gameObject());
  EXPECT_EQ(Text(Tools().textName), site.GetName());
  EXPECT_FALSE(site.GetName().empty());
  EXPECT_EQ(site.GetName().find("extension."), std::string::npos) << "a term key on screen";
  EXPECT_EQ(Camera().targetFollowing.get(), &site.gameObject());
  EXPECT_TRUE(Camera().isFollow);

  PressOnTools("extensionpanel.close");
  EXPECT_FALSE(Shown(Tools().container));
  EXPECT_FALSE(Camera().isFollow);
}

TEST_P(ExtensionPanel, DemolitionAsksFirstAndTheConfirmationPullsTheSiteDownWithItsTrash) {
  VantorExtension& site = PlaceSite();
  Ref<GameObject> object(&site.gameObject());
  TapOn(site.gameObject(), 0.5f);
  PressOnTools("extensionpanel.demolish");
  ASSERT_TRUE(Shown(Tools().dialogDestroy));
  Press(*Tools().dialogDestroy, "extensionpanel.cancel");
  EXPECT_FALSE(Shown(Tools().dialogDestroy));
  EXPECT_TRUE(Listed(site));

  PressOnTools("extensionpanel.demolish");
  const int32_t trash = Manager().GetDataResource(TypeConsumable::Trash);
  const size_t mark = Mark();
  Press(*Tools().dialogDestroy, "extensionpanel.confirm");
  // On the press itself: out of the registry, its Trash in the ledger, both panels closed.
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.destroyed"});
  EXPECT_FALSE(Listed(site));
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), trash + VantorExtension::kWreckTrash);
  EXPECT_FALSE(Shown(Tools().container));
  EXPECT_FALSE(Shown(Tools().dialogDestroy));
  Frames(1);  // its own frame step still runs before it goes: no second heap of Trash
  EXPECT_FALSE(object);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), trash + VantorExtension::kWreckTrash);

  // The dialog's confirm pressed again, with the site gone, does nothing.
  const size_t after = Mark();
  Tools().DestroyExtension();
  EXPECT_TRUE(CuesSince(after).empty());
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), trash + VantorExtension::kWreckTrash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExtensionPanel,
                         ::testing::Values(TypeExtension::CornField, TypeExtension::Campfire, TypeExtension::Anvil,
                                           TypeExtension::Cactus, TypeExtension::Minpress, TypeExtension::Pumpjack,
                                           TypeExtension::Vineyard),
                         [](const auto& c) { return std::string(NameOf(c.param)); });

}  // namespace
}  // namespace vantor::test
