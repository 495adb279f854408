/*
 * Checks the daily reward's settings and builds a hidden dialog from them. The resource and amount
 * go to the OrvDailyRewards component on an outer holder, while the tile count and rectangle shape
 * the layout. That component is given the dialog and each tile's item as they are made, and the
 * claim button calls back into it. The builder tests no ranges itself, so it relies on the limits
 * applied while loading.
 */
#include "content/DailyRewardPanel.h"

#include <string>

#include "content/DataFile.h"
#include "content/WidgetBuild.h"
#include "engagement/OrvDailyRewards.h"
#include "platform/Ui.h"

namespace vantor {

DailyRewardData LoadDailyRewardData(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "engagement/dailyreward.json");
  // Unknown keys are refused before any value is read, so "tile" written for "tiles" is reported
  // as unexpected, not as a missing member.
  root.AllowOnly({"reward", "tiles", "dialog"});
  DailyRewardData data;
  DataNode reward = root["reward"];
  reward.AllowOnly({"resource", "amount"});
  auto kind = ParseConsumable(reward["resource"].String());
  // An unknown name and the None kind fail alike. Fail throws, so kind holds a value when it is
  // read below.
  if (!kind || *kind == TypeConsumable::None) reward["resource"].Fail("a resource kind");
  data.resource = *kind;
  data.amount = reward["amount"].Int(1, 1000000);
  data.tiles = root["tiles"].Int(1, 7);
  DataNode dialog = root["dialog"];
  dialog.AllowOnly({"rect"});
  auto r = dialog["rect"].Items();
  if (r.size() != 4) dialog["rect"].Fail("[x, y, width, height]");
  data.dialog = {r[0].Number(0, 4000), r[1].Number(0, 4000), r[2].Number(1, 4000), r[3].Number(1, 4000)};
  return data;
}

GameObject& BuildDailyRewards(Scene& scene, const DailyRewardData& data, GameObject& interfaceRoot) {
  GameObject& holder = scene.CreateObject("DailyReward", &interfaceRoot);
  auto& rewards = holder.AddComponent<OrvDailyRewards>();
  rewards.rewardResource = data.resource;
  rewards.rewardValue = data.amount;

  GameObject& dialog = scene.CreateObject("dialog", &holder);
  Panel& frame = dialog.AddComponent<Panel>();
  FitAsLaidOut(frame, data.dialog);  // on screen at every size and interface scale
  frame.titleKey = "dailyreward.title";
  rewards.dialogDailyReward = Ref<GameObject>(&dialog);
  // The words, the tiles and the claim button one under the other below the title; where the
  // screen is too short for the dialog, they scroll.
  const float inner = data.dialog.width - 32;
  GameObject& body = ScrollingBody(scene, dialog, 40, 16, 8);
  Label& text = AddWidget<Label>(scene, Block(scene, body, "words", {inner, 28}), "text", {0, 0, inner, 28});
  text.SetTerm("dailyreward.text");

  // The tiles side by side, centred: each a marker frame with the resource's icon, the amount and
  // the resource's name.
  constexpr float kTile = 96, kGap = 8;
  const float tiles = static_cast<float>(data.tiles);
  GameObject& row = Block(scene, body, "tiles", {inner, 112});
  // Half of the width left over goes before the first tile. A dialog 400 wide gives an inner width
  // of 368; three tiles leave 368 - 288 - 16 = 64, so they start at 32, 136 and 240.
  float x = (inner - tiles * kTile - (tiles - 1) * kGap) * 0.5f;
  for (int32_t i = 0; i < data.tiles; ++i, x += kTile + kGap) {
    GameObject& tile = scene.CreateObject("tile " + std::to_string(i), &row);
    auto& item = tile.AddComponent<OrvItemDailyReward>();
    Panel& face = Attach<Panel>(tile, {x, 0, kTile, 112});
    face.background = kRowBackground;
    Image& place = AddWidget<Image>(scene, tile, "marker", {kTile - 22, 4, 18, 18});
    place.raycastTarget = false;
    item.imagePlace = Ref<Image>(&place);
    Image& icon = AddWidget<Image>(scene, tile, "icon", {24, 6, 48, 48});
    icon.raycastTarget = false;
    item.icon = Ref<Image>(&icon);
    Label& value = AddWidget<Label>(scene, tile, "value", {4, 58, kTile - 8, 24});
    value.align = Label::Align::Center;
    value.fontSize = 18;
    item.textValue = Ref<Label>(&value);
    Label& name = AddWidget<Label>(scene, tile, "resource", {4, 84, kTile - 8, 22});
    name.align = Label::Align::Center;
    name.fontSize = 13;
    item.textResource = Ref<Label>(&name);
    // The items are listed from left to right, as the tiles are numbered.
    rewards.rewards.emplace_back(&item);
  }
  PressTo(scene, body, "dailyreward.claim", {0, 0, inner, 44}, rewards, &OrvDailyRewards::ClaimReward);
  // Only the dialog is hidden here; the holder with the rewards component is left as it is.
  dialog.SetActive(false);
  return holder;
}

}  // namespace vantor
