/*
 * Turns recipes.json into a checked list of recipe records and builds the scene object and hidden
 * panel that present them. LoadRecipeBook parses each record with ParseRecipe, which holds it
 * against the table VantorRecipes::kServedProducts, and then checks the other way round for
 * products of the table that have no record. BuildRecipeBook takes such a list, hands it to a
 * VantorRecipes component and wires that component to the panel, the list and the row templates.
 * Bad data ends the load through DataNode::Fail, so later steps work on values that have passed
 * the checks.
 */
#include "content/RecipeBook.h"

#include "content/DataFile.h"
#include "content/WidgetBuild.h"
#include "production/OrvUIItemRecipe.h"
#include "production/OrvUIMaterialRecipe.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

// Turns the node's text into an enum value with the given parser, such as ParseBuilding. The
// dereference at the end relies on Fail throwing, since an unknown name leaves the optional empty.
template <class Kind>
Kind ParseKindAt(const DataNode& node, std::optional<Kind> (*parse)(std::string_view), const char* what) {
  auto kind = parse(node.String());
  if (!kind) node.Fail(std::string("the name of ") + what);
  return *kind;
}

// Scans the table and returns a pointer to the entry inside it, or null when the product is not
// one workers are sent for.
const VantorServedProduct* Served(TypeConsumable product) {
  for (const VantorServedProduct& served : VantorRecipes::kServedProducts)
    if (served.product == product) return &served;
  return nullptr;
}

VantorRecipeData ParseRecipe(const DataNode& node, const std::vector<VantorDataConsumable>& resources) {
  // Unlisted members are refused, so a misspelt optional one such as "isfood" is reported instead
  // of being passed over.
  node.AllowOnly({"name", "product", "building", "extension", "materials", "isFood", "eat"});
  VantorRecipeData recipe;
  recipe.name = node["name"].String();
  DataNode product = node["product"];
  recipe.targetResource = ParseKindAt(product, ParseConsumable, "a resource kind");
  const VantorServedProduct* served = Served(recipe.targetResource);
  if (!served) product.Fail("a product workers are sent for (AsdiumOre, Corn, RoastedCorn, Grits, Bowl, Barrel, "
                            "Water, CornOil, BlackOil or Grape)");
  DataNode building = node["building"];
  recipe.targetBuilding = ParseKindAt(building, ParseBuilding, "a building kind");
  // The record repeats the building and site that the table holds for its product. A differing
  // value is refused; it does not override the table.
  if (recipe.targetBuilding != served->building)
    building.Fail(std::string(NameOf(served->building)) + ", whose workers make " + std::string(NameOf(served->product)));
  DataNode extension = node["extension"];
  recipe.targetExtension = ParseKindAt(extension, ParseExtension, "an extension kind");
  if (recipe.targetExtension != served->extension)
    extension.Fail(std::string(NameOf(served->extension)) + ", where " + std::string(NameOf(served->product)) +
                   " is made");

  for (const DataNode& m : node["materials"].Items()) {
    m.AllowOnly({"resource", "quantity"});
    VantorMaterialRecipeData material;
    DataNode kind = m["resource"];
    material.targetResource = ParseKindAt(kind, ParseConsumable, "a resource kind");
    // A name can be a valid resource kind and still have no entry in the loaded catalog, so
    // parsing it is not enough.
    bool known = false;
    for (const VantorDataConsumable& r : resources) known = known || r.typeConsumable == material.targetResource;
    if (!known) kind.Fail("a resource listed in catalog/resources.json");
    material.quantity = m["quantity"].Int(1, 1000);
    recipe.dataMaterials.push_back(material);
  }

  if (auto isFood = node.Optional("isFood")) recipe.isFood = isFood->Bool();
  if (auto eat = node.Optional("eat")) {
    // Food and "eat" go together: isFood is read first, then an "eat" without it fails here, and a
    // food record without "eat" fails in the else branch.
    if (!recipe.isFood) eat->Fail("no \"eat\" on a record that is not food (\"isFood\": true)");
    eat->AllowOnly({"health", "energy", "canEat"});
    VantorEatData data;
    data.incrementHealth = (*eat)["health"].Int(0, 100000);
    data.incrementEnergy = (*eat)["energy"].Int(0, 100000);
    if (auto canEat = eat->Optional("canEat")) data.canEat = canEat->Bool();
    recipe.eatData = data;
  } else if (recipe.isFood) {
    node.Fail("an \"eat\" member saying what eating one unit gives, on a food record");
  }
  return recipe;
}

Label& Text(Scene& scene, GameObject& parent, const char* name, Rect rect) {
  return AddWidget<Label>(scene, parent, name, rect);
}

Image& Icon(Scene& scene, GameObject& parent, const char* name, Rect rect) {
  Image& image = AddWidget<Image>(scene, parent, name, rect);
  // Otherwise the icon would take presses meant for what lies beneath it.
  image.raycastTarget = false;
  return image;
}

// One material of a row: icon, name and "held/needed".
GameObject& BuildMaterialRow(Scene& scene) {
  GameObject& row = scene.CreateTemplate("recipe material");
  Panel& panel = Attach<Panel>(row, {0, 0, 170, 24});
  panel.background.a = 0;
  panel.raycastTarget = false;
  auto& material = row.AddComponent<OrvUIMaterialRecipe>();
  // The columns share the 170 dp width: icon 0 to 20, name 24 to 114, value 116 to 170.
  material.iconResource = &Icon(scene, row, "icon", {0, 2, 20, 20});
  material.textResourceName = &Text(scene, row, "name", {24, 2, 90, 20});
  material.textResourceValue = &Text(scene, row, "value", {116, 2, 54, 20});
  return row;
}

// One recipe: the product and the amount held, the building and site where it is made, and the
// materials beneath.
GameObject& BuildRecipeRow(Scene& scene, GameObject& materialRow) {
  GameObject& row = scene.CreateTemplate("recipe row");
  // The width is what the list has at full size: the panel's 560 dp less a margin of 10 on either
  // side.
  Attach<Panel>(row, {0, 0, 540, 64});
  auto& item = row.AddComponent<OrvUIItemRecipe>();
  item.iconResource = &Icon(scene, row, "product icon", {8, 6, 24, 24});
  item.textResourceName = &Text(scene, row, "product", {38, 8, 150, 20});
  item.textResourceValue = &Text(scene, row, "held", {190, 8, 50, 20});
  item.iconBuilding = &Icon(scene, row, "building icon", {250, 6, 24, 24});
  item.textBuildingName = &Text(scene, row, "building", {280, 8, 110, 20});
  item.iconExtension = &Icon(scene, row, "site icon", {396, 6, 24, 24});
  item.textExtensionName = &Text(scene, row, "site", {426, 8, 110, 20});
  GameObject& materials = scene.CreateTemplate("materials", &row);
  // Three material rows fit side by side in the 524 dp strip, since 3 × 170 plus two gaps of 6 is
  // 522.
  Panel& list = Attach<Panel>(materials, {8, 36, 524, 26});
  list.background.a = 0;
  list.raycastTarget = false;
  auto& side = materials.AddComponent<ListContainer>();  // the materials side by side
  side.axis = ListContainer::Axis::Horizontal;
  side.spacing = 6;
  item.parentItemMaterial = &materials;
  // The recipe row keeps a pointer to the material template, so that template has to outlive it.
  item.itemMaterial = &materialRow;
  return row;
}

}  // namespace

std::vector<VantorRecipeData> LoadRecipeBook(const FileSystem& files, const std::string& dataDir,
                                             const std::vector<VantorDataConsumable>& resources) {
  DataNode root = LoadJsonFile(files, dataDir, "recipes.json");
  root.AllowOnly({"recipes"});
  std::vector<VantorRecipeData> book;
  for (const DataNode& node : root["recipes"].Items()) book.push_back(ParseRecipe(node, resources));
  // ParseRecipe has made sure that each record is for a served product; this loop checks the
  // reverse. One match is enough, so two records for the same product both stay in the book, in
  // file order.
  for (const VantorServedProduct& served : VantorRecipes::kServedProducts) {
    bool found = false;
    for (const VantorRecipeData& r : book) found = found || r.targetResource == served.product;
    if (!found)
      root["recipes"].Fail("a record for " + std::string(NameOf(served.product)) +
                           " (without one, no worker is ever sent for it)");
  }
  return book;
}

GameObject& BuildRecipeBook(Scene& scene, const std::vector<VantorRecipeData>& book, GameObject& interfaceRoot,
                            Vec3 position) {
  GameObject& holder = scene.CreateObject("Recipes");
  holder.SetLocalPosition(position);
  auto& recipes = holder.AddComponent<VantorRecipes>();
  recipes.dataItemRecipes = book;

  // The panel hangs under the interface root and not under the holder, whose position is a place
  // in the world.
  GameObject& container = scene.CreateObject("RecipePanel", &interfaceRoot);
  Panel& panel = Attach<Panel>(container, {});
  FitIn(panel, {8, 16, 8, 80}, {560, 0}, {0.5f, 0});
  panel.titleKey = "recipe.title";
  GameObject& close = scene.CreateObject("close", &container);
  Button& button = Attach<Button>(close, {464, 4, 88, 40});
  button.termKey = "recipe.close";
  button.onClick.BindCall(recipes, [](VantorRecipes& r) { r.HideUI(true); });
  GameObject& rows = scene.CreateObject("rows", &container);
  Panel& list = Attach<Panel>(rows, {});
  // The list begins at 44, right where the close button ends (4 + 40).
  FitIn(list, {10, 44, 10, 10});
  list.background.a = 0;
  list.raycastTarget = false;
  auto& stack = rows.AddComponent<ListContainer>();  // one recipe under the other, scrolling when many
  stack.spacing = 6;
  container.SetActive(false);
  // Closed by the close-all, as every other panel is.
  if (UIBuilding* panels = interfaceRoot.GetComponent<UIBuilding>()) panels->containersUI.emplace_back(&container);

  recipes.container = &container;
  recipes.parentItem = &rows;
  // The material template is built first because the recipe row stores its address.
  recipes.itemRecipe = &BuildRecipeRow(scene, BuildMaterialRow(scene));
  return holder;
}

}  // namespace vantor
