// The recipe book: whether a product can be made, what a hungry worker eats, the recipe panel's
// rows, and the messages a designer gets for a broken book.

#include "content/DataFile.h"
#include "content/RecipeBook.h"
#include "platform/EngineTestFixture.h"
#include "production/OrvUIItemRecipe.h"
#include "production/OrvUIMaterialRecipe.h"
#include "production/SmallColony.h"

namespace vantor::test {
namespace {

using C = TypeConsumable;

// A book and a stock of water and barrels; the question is whether water can be made from them.
// The product's own stock has no say: the last row has 5 water and still expects false.
struct AvailableCase {
  std::string name;
  std::vector<VantorRecipeData> book;
  int32_t water, barrel;
  bool available;
};

// In the first row one barrel does not cover the 2 that the first record asks for, but the second
// record needs a single corn, and the test stocks exactly one.
const AvailableCase kAvailable[] = {
    {"LaterRecordStillMakesIt", {Recipe(C::Water, {{C::Barrel, 2}}), Recipe(C::Water, {{C::Corn, 1}})}, 0, 1, true},
    {"ExactlyEnoughIsEnough", {Recipe(C::Water, {{C::Barrel, 2}})}, 0, 2, true},
    {"OneShortIsNot", {Recipe(C::Water, {{C::Barrel, 2}})}, 0, 1, false},
    {"NoMaterialsAlwaysAvailable", {Recipe(C::Water)}, 0, 0, true},
    {"NoRecordNeverAvailable", {Recipe(C::Bowl)}, 5, 5, false},
};

class RecipeAvailable : public SmallColony, public ::testing::WithParamInterface<AvailableCase> {};

TEST_P(RecipeAvailable, AnyRecordInStockWillDo) {
  const AvailableCase& c = GetParam();
  // Replaces the whole book, so a product that the row does not list has no record at all.
  recipes->dataItemRecipes = c.book;
  Stock(C::Water, c.water);
  Stock(C::Barrel, c.barrel);
  Stock(C::Corn, 1);
  EXPECT_EQ(recipes->CheckRecipeAvailable(C::Water), c.available);
}

INSTANTIATE_TEST_SUITE_P(Book, RecipeAvailable, ::testing::ValuesIn(kAvailable), ByName());

// The worker starts with health 10 and energy 95; the expected values are those plus what the
// eaten food gives.
struct EatCase {
  std::string name;
  std::vector<VantorRecipeData> book;
  int32_t roasted, grits;  // in stock
  C eaten;                 // None: nothing
  int32_t health, energy;  // the worker's after eating, from 10 and 95
};

// Food takes the product, its health and its energy. Grits of 5 and 80 turn 10 and 95 into 15 and
// 175; roasted corn of 2 and 40 gives 12 and 135. In the last row grits are edible but out of
// stock, and the corn in stock is not food.
const EatCase kEat[] = {
    {"FirstFoodInBookOrder", {Food(C::Grits, 5, 80), Food(C::RoastedCorn, 2, 40)}, 3, 3, C::Grits, 15, 175},
    {"SkipsWhatCannotBeEaten", {Food(C::Grits, 5, 80, false), Food(C::RoastedCorn, 2, 40)}, 3, 3, C::RoastedCorn, 12, 135},
    {"SkipsWhatIsNotInStock", {Food(C::Grits, 5, 80), Food(C::RoastedCorn, 2, 40)}, 3, 0, C::RoastedCorn, 12, 135},
    {"NotFoodIsNeverEaten", {Recipe(C::Grits), Food(C::RoastedCorn, 2, 40)}, 3, 3, C::RoastedCorn, 12, 135},
    {"NothingEdibleChangesNothing", {Food(C::Grits, 5, 80), Recipe(C::RoastedCorn)}, 3, 0, C::None, 10, 95},
};

class Eating : public SmallColony, public ::testing::WithParamInterface<EatCase> {};

TEST_P(Eating, OneUnitOfTheFirstFoodInStock) {
  const EatCase& c = GetParam();
  recipes->dataItemRecipes = c.book;
  Stock(C::RoastedCorn, c.roasted);
  Stock(C::Grits, c.grits);
  VantorWorker& w = Worker("Bob", {});
  w.currentHealth = 10;
  w.currentEnergy = 95;
  recipes->EatSomething(w);
  // Exactly one unit of the eaten food leaves the stock and the other food stays as it was. When
  // nothing is eaten, both amounts must be unchanged.
  EXPECT_EQ(manager->GetDataResource(C::RoastedCorn), c.roasted - (c.eaten == C::RoastedCorn ? 1 : 0));
  EXPECT_EQ(manager->GetDataResource(C::Grits), c.grits - (c.eaten == C::Grits ? 1 : 0));
  EXPECT_EQ(w.currentHealth, c.health);
  EXPECT_EQ(w.currentEnergy, c.energy) << "eating is not capped; the worker caps on its next frame";
}

INSTANTIATE_TEST_SUITE_P(Book, Eating, ::testing::ValuesIn(kEat), ByName());

// --- The recipe panel, built as the colony scene builds it.

class RecipePanel : public SmallColony {
 public:
  RecipePanel() {
    auto& catalog = *VantorConsumables::current;
    // The lock is set in the shared catalog before the panel is built, so the black oil record is
    // in the book but gets no row.
    for (VantorDataConsumable& r : catalog.consumables)
      if (r.typeConsumable == C::BlackOil) r.needClassPoint = 60;  // still locked
    // The fixture's own book is replaced by the one built below. From here on the inherited
    // recipes pointer must not be used; the tests go through Book().
    scene->Destroy(recipes->gameObject());
    GameObject& ui = scene->CreateObject("Interface");
    std::vector<VantorRecipeData> book = {Recipe(C::AsdiumOre), Recipe(C::Barrel, {{C::AsdiumOre, 10}}),
                                          Recipe(C::BlackOil, {{C::Barrel, 1}, {C::CornOil, 1}})};
    book[1].targetBuilding = TypeBuilding::Minprod;
    panel = &BuildRecipeBook(*scene, book, ui, {});
    Frames(1);
  }
  VantorRecipes& Book() { return *panel->GetComponent<VantorRecipes>(); }
  std::vector<OrvUIItemRecipe*> Rows() {
    std::vector<OrvUIItemRecipe*> rows;
    // Destroyed rows can still be listed among the children, so they are left out to count only
    // the live ones.
    for (GameObject* child : Book().parentItem->children())
      if (!child->IsDestroyed()) rows.push_back(child->GetComponent<OrvUIItemRecipe>());
    return rows;
  }
  // Takes all children without checking for destroyed ones, so it suits rows that were built once
  // and not rebuilt since.
  static std::vector<OrvUIMaterialRecipe*> Materials(const OrvUIItemRecipe& row) {
    std::vector<OrvUIMaterialRecipe*> out;
    for (GameObject* child : row.parentItemMaterial->children()) out.push_back(child->GetComponent<OrvUIMaterialRecipe>());
    return out;
  }
  GameObject* panel = nullptr;
};

TEST_F(RecipePanel, ARowPerUnlockedRecipeWithItsMaterials) {
  Stock(C::AsdiumOre, 7);
  Book().ShowUI();
  Frames(2);  // the rows fill themselves, then their material sub-rows
  EXPECT_TRUE(Book().container->activeSelf());
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u) << "black oil is still locked";
  EXPECT_EQ(rows[0]->textResourceValue->text, "7");
  EXPECT_TRUE(Materials(*rows[0]).empty()) << "ore needs nothing";
  EXPECT_EQ(rows[0]->textExtensionName->text, "") << "ore is made at no extension";
  EXPECT_EQ(rows[0]->iconExtension->sprite, nullptr);
  // The barrel needs 10 ore and 7 are in stock, which the row shows as stock, slash, need.
  auto materials = Materials(*rows[1]);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->textResourceValue->text, "7/10");

  // The material follows the stock in the same frame; the product's amount stays as it opened.
  manager->AddResource(C::AsdiumOre, 1);
  Frames(1);
  EXPECT_EQ(materials[0]->textResourceValue->text, "8/10");
  EXPECT_EQ(rows[0]->textResourceValue->text, "7");
  // Stock sets the amount rather than adding to it, so 8 becomes -2. The panel shows the negative
  // number as it is, without raising it to zero.
  Stock(C::AsdiumOre, -2);
  Frames(1);
  EXPECT_EQ(materials[0]->textResourceValue->text, "-2/10");
}

TEST_F(RecipePanel, OpeningAgainRebuildsTheRowsAndClosingHidesThePanel) {
  Book().ShowUI();
  Frames(1);
  // Opened again without closing first. Were the old rows kept, the count below would be 4 instead
  // of 2.
  Book().ShowUI();
  Frames(1);
  EXPECT_EQ(Rows().size(), 2u);
  Book().HideUI(true);
  EXPECT_FALSE(Book().container->activeSelf());
}

// --- A broken book names the place and what was expected.

struct BrokenBookCase {
  std::string name;
  std::string recipe;  // replaces the AsdiumOre record
  // Only a part of the message, so a row can check the place without repeating the whole text.
  std::string expected;
};

// The broken record comes first in the book, hence index 0 in the paths. The last row is
// different: its record is sound but makes corn a second time, so ore is left without one and the
// error points at the list as a whole.
const BrokenBookCase kBroken[] = {
    {"UnknownProduct", R"({"name": "x", "product": "Gold", "building": "Waremine", "extension": "None", "materials": []})",
     "recipes.json: at /recipes/0/product: expected the name of a resource kind"},
    {"ProductNobodyMakes",
     R"({"name": "x", "product": "Trash", "building": "Waremine", "extension": "None", "materials": []})",
     "at /recipes/0/product: expected a product workers are sent for"},
    {"WrongBuilding",
     R"({"name": "x", "product": "AsdiumOre", "building": "Kitchen", "extension": "None", "materials": []})",
     "at /recipes/0/building: expected Waremine, whose workers make AsdiumOre"},
    {"WrongExtension",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "Anvil", "materials": []})",
     "at /recipes/0/extension: expected None, where AsdiumOre is made"},
    {"MaterialQuantityZero",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "None",
         "materials": [{"resource": "Corn", "quantity": 0}]})",
     "at /recipes/0/materials/0/quantity: expected a whole number from 1 to 1000"},
    {"MaterialNotInTheCatalog",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "None",
         "materials": [{"resource": "Water", "quantity": 1}]})",
     "at /recipes/0/materials/0/resource: expected a resource listed in catalog/resources.json"},
    {"FoodWithoutEat",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "None", "materials": [], "isFood": true})",
     "at /recipes/0: expected an \"eat\" member"},
    {"EatOnNonFood",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "None", "materials": [],
         "eat": {"health": 1, "energy": 1}})",
     "at /recipes/0/eat: expected no \"eat\" on a record that is not food"},
    {"MisspeltKey",
     R"({"name": "x", "product": "AsdiumOre", "building": "Waremine", "extension": "None", "material": []})",
     "at /recipes/0"},
    {"MissingProduct", R"({"name": "x", "product": "Corn", "building": "Waremine", "extension": "CornField", "materials": []})",
     "at /recipes: expected a record for AsdiumOre"},
};

// A book whose first record is the case's, followed by good records for the other products.
std::string BookWith(const std::string& first) {
  // The result is a complete book of ten records. The nine good ones have no materials, so they
  // load even though the test's catalog lists a single resource.
  std::string text = R"({"recipes": [)" + first;
  for (const char* good : {
           R"({"name": "c", "product": "Corn", "building": "Waremine", "extension": "CornField", "materials": []})",
           R"({"name": "g", "product": "Grape", "building": "Waremine", "extension": "Vineyard", "materials": []})",
           R"({"name": "r", "product": "RoastedCorn", "building": "Kitchen", "extension": "Campfire", "materials": []})",
           R"({"name": "g", "product": "Grits", "building": "Kitchen", "extension": "Campfire", "materials": []})",
           R"({"name": "b", "product": "Bowl", "building": "Minprod", "extension": "Anvil", "materials": []})",
           R"({"name": "b", "product": "Barrel", "building": "Minprod", "extension": "Anvil", "materials": []})",
           R"({"name": "w", "product": "Water", "building": "Minprod", "extension": "Cactus", "materials": []})",
           R"({"name": "o", "product": "CornOil", "building": "Minprod", "extension": "Minpress", "materials": []})",
           R"({"name": "b", "product": "BlackOil", "building": "Minprod", "extension": "Pumpjack", "materials": []})"})
    text += std::string(",\n") + good;
  return text + "]}";
}

// Needs no colony: the loader reads from a file system in memory and reports through an exception.
class BrokenBook : public ::testing::TestWithParam<BrokenBookCase> {};

TEST_P(BrokenBook, IsRefusedWithThePlace) {
  const BrokenBookCase& c = GetParam();
  MemoryFileSystem files;
  std::string text = BookWith(c.recipe);
  // The loader is given the folder "/data" and looks for recipes.json in it, so the key must be
  // that full path.
  files.files["/data/recipes.json"] = Bytes(text.begin(), text.end());
  std::vector<VantorDataConsumable> resources(1);
  // Corn is the only resource in the catalog. That is why a water material is refused as unlisted,
  // while the row with corn gets as far as the check of its quantity.
  resources[0].typeConsumable = C::Corn;
  try {
    LoadRecipeBook(files, "/data", resources);
    // Reached only when the loader returns without throwing, which means the broken book was
    // accepted.
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Book, BrokenBook, ::testing::ValuesIn(kBroken), ByName());

TEST(ShippedBook, LoadsAndServesEveryProduct) {
  PosixFileSystem disk;
  std::vector<VantorDataConsumable> resources;
  // Kinds are numbered from 1 to the count inclusive. Listing them all keeps any material in the
  // book from being refused as missing from the catalog.
  for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) {
    resources.emplace_back();
    resources.back().typeConsumable = static_cast<TypeConsumable>(k);
  }
  // A faulty book throws here and fails the test, so loading is itself the main check.
  std::vector<VantorRecipeData> book = LoadRecipeBook(disk, VANTOR_DATA_DIR, resources);
  bool someFood = false;
  // eatData is tested before it is read, and food that gives no energy does not count.
  for (const VantorRecipeData& r : book) someFood = someFood || (r.isFood && r.eatData && r.eatData->incrementEnergy > 0);
  EXPECT_TRUE(someFood) << "tired workers must have something to eat";
}

}  // namespace
}  // namespace vantor::test
