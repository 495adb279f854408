/*
 * Loads all game data from one directory into a GameContent, and fills the platform's translation
 * table and sprite store on the way. LoadGameContent runs the loaders in a fixed order, because
 * later files name terms, icons, resources and speeds that earlier ones supply. The small helpers
 * ParseKind, Icon and Term check such names where they are read, so a bad one is reported at its
 * own node. Errors travel as exceptions; TryLoadGameContent turns them into a message for callers
 * that want a string.
 */
#include "content/GameContent.h"

#include "content/DataFile.h"
#include "content/RecipeBook.h"
#include "core/VantorConstant.h"

namespace vantor {
namespace {

// Amounts, prices and capacities a designer gives: up to a billion, well inside the int32 range
// that the ledger keeps.
constexpr int32_t kMostAmount = 1000000000;
// Class points at which the top grade of the ladder begins.
constexpr int32_t kMostClassPoints = 50000;

// The caller supplies the parser that matches Kind. The text in what carries its own article, as
// it completes the message: "the name of " + "a resource kind".
template <class Kind>
Kind ParseKind(const DataNode& node, std::optional<Kind> (*parse)(std::string_view), const char* what) {
  std::string name = node.String();
  auto kind = parse(name);
  if (!kind) node.Fail(std::string("the name of ") + what);
  return *kind;
}

// The icons go into platform.sprites, not into GameContent, and must be there before the first
// call of Icon.
void LoadIcons(Platform& platform, const std::string& dir) {
  DataNode root = LoadJsonFile(*platform.files, dir, "icons.json");
  root.AllowOnly({"icons"});
  for (auto& [id, icon] : root["icons"].Members()) {
    icon.AllowOnly({"glyph", "color"});
    platform.sprites.Put({id, icon["glyph"].String(), ParseColor(icon["color"])});
  }
}

// Records keep this pointer instead of the id, so they depend on the platform's sprite store
// staying alive.
const Sprite* Icon(const Platform& platform, const DataNode& node) {
  std::string id = node.NonEmptyString();
  const Sprite* s = platform.sprites.Find(id);
  if (!s) node.Fail("an icon id listed in icons.json");
  return s;
}

// Every term key a data file names must be in the translation table with every language.
std::string Term(const Platform& platform, const DataNode& node) {
  std::string key = node.NonEmptyString();
  if (!platform.localization.HasTerm(key)) node.Fail("a term key of translations.csv");
  return key;
}

void LoadTranslations(Platform& platform, const std::string& dir) {
  const std::string file = "translations.csv";
  std::string error;
  auto bytes = platform.files->ReadFile(dir + "/" + file, &error, 16u << 20);
  if (!bytes) throw ContentError(file + ": cannot be read (" + error + ")");
  // The view only borrows the buffer, so bytes has to stay alive while the text is parsed.
  auto rows = ParseCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
  if (rows.empty()) throw ContentError(file + ": line 1: expected a header row \"key,<language>,...\"");
  const auto& header = rows[0];
  if (header.empty() || header[0] != "key")
    throw ContentError(file + ": line 1, column 1: expected \"key\" as the first column's name");
  std::vector<std::string> languages(header.begin() + 1, header.end());
  // Every language in kLanguages needs a column; further columns are accepted and loaded as well.
  for (const auto& required : kLanguages)
    if (std::find(languages.begin(), languages.end(), required) == languages.end())
      throw ContentError(file + ": line 1: expected a column for the language \"" + required + "\"");
  Localization& loc = platform.localization;
  loc.SetLanguages(languages);
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    // Rows are reported counting from 1 with the header included, so r = 1 is "row 2".
    std::string line = file + ": row " + std::to_string(r + 1);
    // Must come before the cell count check, which would otherwise refuse a blank line for having
    // one cell.
    if (row.size() == 1 && row[0].empty()) continue;  // a blank line
    if (row.size() != header.size())
      throw ContentError(line + ": expected " + std::to_string(header.size()) + " cells, found " +
                         std::to_string(row.size()));
    if (row[0].empty()) throw ContentError(line + ", column 1: expected a term key");
    if (loc.HasTerm(row[0])) throw ContentError(line + ", column 1: the term \"" + Excerpt(row[0]) + "\" is listed twice");
    for (size_t c = 1; c < row.size(); ++c)
      if (row[c].empty())
        throw ContentError(line + ": expected a text in " + Excerpt(header[c]) + " for the term \"" + Excerpt(row[0]) + "\"");
    // Header and row both drop their first cell, so text i belongs to language i: with "key,A,B",
    // the row's second cell is the text for A.
    loc.SetTerm(row[0], std::vector<std::string>(row.begin() + 1, row.end()));
  }
  // The check of the header has made sure that this language has a column.
  loc.SetCurrentLanguage(kLanguages[0]);
}

void LoadResources(Platform& platform, const std::string& dir, GameContent& out) {
  DataNode root = LoadJsonFile(*platform.files, dir, "catalog/resources.json");
  root.AllowOnly({"resources"});
  for (const DataNode& n : root["resources"].Items()) {
    n.AllowOnly({"kind", "name", "description", "icon", "start", "needClassPoint", "inStorage", "canBuy", "quantityBuy"});
    VantorDataConsumable r;
    r.typeConsumable = ParseKind(n["kind"], ParseConsumable, "a resource kind");
    r.name = Term(platform, n["name"]);
    r.description = Term(platform, n["description"]);
    r.sprite = Icon(platform, n["icon"]);
    r.total = n["start"].Int(0, kMostAmount);
    r.needClassPoint = n["needClassPoint"].Int(0, kMostClassPoints);
    r.inStorage = n["inStorage"].Bool();
    r.canBuy = n["canBuy"].Bool();
    r.quantityBuy = n["quantityBuy"].Int(0, 10000);
    // A rule across two fields: 0 passes the range above, but only for a resource that cannot be
    // bought.
    if (r.canBuy && r.quantityBuy < 1) n["quantityBuy"].Fail("at least 1 for a resource that can be bought");
    // Compares with the records taken so far, so the second entry of a kind is the one reported.
    for (const auto& other : out.resources)
      if (other.typeConsumable == r.typeConsumable) n["kind"].Fail("a resource kind not listed before");
    out.resources.push_back(r);
  }
}

// Shared by the building and extension catalogs, whose records differ only in the type and name of
// their kind field. The member pointer kindField tells the loader which field to fill and compare;
// the other fields must have the same names in both records.
template <class Record, class Kind>
void LoadPlaceables(Platform& platform, const std::string& dir, const std::string& file, const char* listName,
                    std::optional<Kind> (*parse)(std::string_view), const char* kindWhat, Kind Record::*kindField,
                    std::vector<Record>& out) {
  DataNode root = LoadJsonFile(*platform.files, dir, file);
  root.AllowOnly({listName});
  for (const DataNode& n : root[listName].Items()) {
    n.AllowOnly({"kind", "name", "description", "icon", "price", "pricedIn", "needClassPoint"});
    Record r;
    r.*kindField = ParseKind(n["kind"], parse, kindWhat);
    r.typeConsumable = ParseKind(n["pricedIn"], ParseConsumable, "a resource kind");
    r.name = Term(platform, n["name"]);
    r.description = Term(platform, n["description"]);
    r.sprite = Icon(platform, n["icon"]);
    r.price = n["price"].Int(0, kMostAmount);
    r.needClassPoint = n["needClassPoint"].Int(0, kMostClassPoints);
    // Duplicates are looked for in out itself, so the caller should pass a list that is still
    // empty.
    for (const auto& other : out)
      if (other.*kindField == r.*kindField) n["kind"].Fail(std::string(kindWhat) + " not listed before");
    out.push_back(r);
  }
}

void LoadColony(Platform& platform, const std::string& dir, GameContent& out) {
  DataNode root = LoadJsonFile(*platform.files, dir, "colony.json");
  root.AllowOnly({"bonusMaxStorage", "markers", "toastSeconds", "cues", "music", "moveSpeed", "camera", "loadingScreen"});
  out.bonusMaxStorage = root["bonusMaxStorage"].Int(0, kMostAmount);
  out.toastSeconds = root["toastSeconds"].Int(1, 60);
  DataNode markers = root["markers"];
  markers.AllowOnly({"chosen", "inactive", "notChosen"});
  out.markerChosen = Icon(platform, markers["chosen"]);
  out.markerInactive = Icon(platform, markers["inactive"]);
  out.markerNotChosen = Icon(platform, markers["notChosen"]);
  DataNode cues = root["cues"];
  for (const DataNode& c : cues.Items()) out.cueClips.push_back(c.NonEmptyString());
  // Clips are kept in file order, so their position tells them apart. Fewer than four fail; extra
  // ones are kept.
  if (out.cueClips.size() < 4) cues.Fail("four clips: press, refused, destroyed, alarm");
  out.musicClip = root["music"].NonEmptyString();
  DataNode speed = root["moveSpeed"];
  speed.AllowOnly({"max", "start"});
  // Read before the start speed because it is that one's upper limit: with max = 10, a start of 12
  // is refused.
  out.moveSpeedMax = speed["max"].Int(1, 1000);
  out.moveSpeedStart = speed["start"].Number(0, static_cast<float>(out.moveSpeedMax));
  out.camera = ParseCameraRig(root["camera"]);
  DataNode loading = root["loadingScreen"];
  loading.AllowOnly({"seconds", "dialog"});
  out.loadingSeconds = loading["seconds"].Number(0, 60);
  out.loadingDialog = loading["dialog"].Bool();
}

}  // namespace

// Throws when a file is missing or wrong. The platform is changed step by step, so after a failure
// it keeps the terms and icons stored up to then.
GameContent LoadGameContent(Platform& platform, const std::string& dataDir) {
  if (!platform.files) throw ContentError("no file system to read " + dataDir + " from");
  GameContent out;
  out.dataDir = dataDir;
  // Comes first: Term looks keys up in this table, and the tutorial and class task loaders are
  // given it too.
  LoadTranslations(platform, dataDir);
  // Has to precede the catalogs, the colony markers and the settings, all of which are given icons
  // to look up.
  LoadIcons(platform, dataDir);
  LoadResources(platform, dataDir, out);
  LoadPlaceables(platform, dataDir, "catalog/buildings.json", "buildings", ParseBuilding, "a building kind",
                 &VantorDataBuilding::typeBuilding, out.buildings);
  LoadPlaceables(platform, dataDir, "catalog/extensions.json", "extensions", ParseExtension, "an extension kind",
                 &VantorDataExtension::typeExtension, out.extensions);
  LoadColony(platform, dataDir, out);
  // Needs the speeds that LoadColony has just read; before that call they would still hold their
  // initial values.
  out.settings = LoadSettingsData(*platform.files, dataDir, platform.sprites, out.moveSpeedMax, out.moveSpeedStart);
  out.tutorial = LoadTutorialData(*platform.files, dataDir, platform.localization);
  out.dailyReward = LoadDailyRewardData(*platform.files, dataDir);
  // Receives the resource list, so LoadResources must have filled it.
  out.recipes = LoadRecipeBook(*platform.files, dataDir, out.resources);
  out.worker = LoadWorkerTemplateData(*platform.files, dataDir);
  out.workerNames = LoadNameLists(*platform.files, dataDir);
  out.grades = LoadGradeLadder(*platform.files, dataDir);
  out.classTasks = LoadClassTaskList(*platform.files, dataDir, platform.localization);
  out.map = LoadColonyMap(*platform.files, dataDir);
  out.extensionNumbers = LoadExtensionTemplateData(*platform.files, dataDir);
  out.buildingTemplates = LoadBuildingTemplateData(*platform.files, dataDir);
  out.storage = LoadStorageViewData(*platform.files, dataDir);
  return out;
}

// Returns an empty string on success and the error text otherwise.
std::string TryLoadGameContent(Platform& platform, const std::string& dataDir, GameContent& out) {
  try {
    // The assignment is reached only when the whole load has succeeded, so a failed load leaves
    // out as it was.
    out = LoadGameContent(platform, dataDir);
    return {};
  } catch (const ContentError& e) {
    // ContentError texts already name the file and the place, so they are passed on unchanged.
    return e.what();
  } catch (const std::exception& e) {
    // Other exceptions know nothing of the data, so the directory is added to their text.
    return std::string("data in ") + dataDir + " could not be loaded: " + e.what();
  }
}

}  // namespace vantor
