/*
 * Turns the JSON text of a config table into typed records. ParseConfig parses the text, ReadTable
 * walks either the mDataMap object or the mDataList array, and ReadOne fills each record through
 * the ReadRecord overload for its type before resolving its enum names. A wrong shape or type
 * throws TableFault, which ParseConfig turns into an error text, so the caller gets a whole table
 * or none. Unknown enum names and mismatched keys do not drop the table; they are logged after it
 * has been read. ConfigFields runs the same ReadRecord overloads with a listing reader, so the
 * field lists exist only once.
 */
#include "foundation/config/ConfigLoader.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace game {

namespace {

using platform::Json;

// Raised while reading one table and caught before ParseConfig returns: the table is dropped.
struct TableFault {
    std::string message;
};

// Names the JSON type and, for a primitive other than null, adds its value. Objects and arrays
// show the type alone, and values over 40 bytes are cut, so one bad member cannot flood the log.
std::string Describe(const Json& value) {
    std::string text(platform::JsonTypeName(value));
    if (value.is_primitive() && !value.is_null()) {
        std::string shown = platform::DumpJson(value);
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        text += ' ';
        text += shown;
    }
    return text;
}

// Composes a message such as "mDataList[3].hp: expected int, found ..." and leaves the whole table
// read by throwing; nothing after a call to it runs.
[[noreturn]] void Fail(std::string_view where, std::string_view expected, const Json& found) {
    std::string message(where);
    message += ": expected ";
    message += expected;
    message += ", found ";
    message += Describe(found);
    throw TableFault{std::move(message)};
}

// These overloads share one name so that the Field templates pick the platform conversion by the
// member's C++ type. False means the value does not fit, and the caller turns it into a Fail.
bool Convert(const Json& v, int& out) {
    return platform::JsonToInt(v, out);
}
bool Convert(const Json& v, float& out) {
    return platform::JsonToFloat(v, out);
}
bool Convert(const Json& v, bool& out) {
    return platform::JsonToBool(v, out);
}
bool Convert(const Json& v, std::string& out) {
    return platform::JsonToString(v, out);
}

// The pointer only selects the overload and is never dereferenced, which is why callers may pass a
// null one.
constexpr std::string_view Expected(const int*) {
    return "int";
}
constexpr std::string_view Expected(const float*) {
    return "float";
}
constexpr std::string_view Expected(const bool*) {
    return "bool";
}
constexpr std::string_view Expected(const std::string*) {
    return "string";
}

// Differs from Expected only for text, which is "str" here and "string" in messages. Field puts
// brackets round it for lists, giving "[str]" or "[int]".
template <class V>
std::string KindName() {
    if constexpr (std::is_same_v<V, std::string>)
        return "str";
    else
        return std::string(Expected(static_cast<const V*>(nullptr)));
}

// Reads the members of one record object; `path_` names the record in messages. Made with a
// field list instead, it reads nothing and lists the fields asked for.
class RecordReader {
  public:
    // Both arguments are kept as references, so the JSON object and the path must outlive the
    // reader. ReadOne meets this by holding the reader as a local.
    RecordReader(const Json& object, const std::string& path) : object_(object), path_(path) {}
    // The reference members need something to bind to, although listing never looks at them. A
    // non-null fields_ is what switches both Field templates to listing.
    explicit RecordReader(std::vector<ConfigField>& fields)
        : object_(Empty()), path_(EmptyPath()), fields_(&fields) {}

    template <class V>
    void Field(const char* name, V& out) {
        if (fields_) {
            fields_->push_back({name, KindName<V>()});
            return;
        }
        const Json* member = Find(name);
        // An absent member leaves the default the record was made with and is not reported. A null
        // number or flag is not skipped here; it goes on to Convert.
        if (member == nullptr) return;
        // Text fields may be null, as an unset text is in the tools that write these files.
        if constexpr (std::is_same_v<V, std::string>) {
            if (member->is_null()) return;
        }
        if (!Convert(*member, out)) Fail(Where(name), Expected(&out), *member);
    }

    // An absent or null list keeps the record's default, whereas an empty array replaces it with
    // an empty list.
    template <class V>
    void Field(const char* name, std::vector<V>& out) {
        if (fields_) {
            fields_->push_back({name, "[" + KindName<V>() + "]"});
            return;
        }
        const Json* member = Find(name);
        if (member == nullptr || member->is_null()) return;
        if (!member->is_array())
            Fail(Where(name), std::string("list of ") + std::string(Expected(static_cast<V*>(nullptr))),
                 *member);
        // The file's list replaces the default; without this its elements would be appended to any
        // the record starts with.
        out.clear();
        out.reserve(member->size());
        for (std::size_t i = 0; i < member->size(); ++i) {
            // Converted into a local first, so an element enters the list only once it has
            // converted. A bad one is reported with its index, as in
            // "mDataList[3].hurtBossArr[2]".
            V value{};
            if (!Convert((*member)[i], value))
                Fail(Where(name) + "[" + std::to_string(i) + "]", Expected(&value), (*member)[i]);
            out.push_back(std::move(value));
        }
    }

  private:
    // Returns a pointer into object_, so that an absent member (nullptr) can be told from one that
    // is present but null.
    const Json* Find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string Where(const char* name) const { return path_ + "." + name; }
    // Function-local statics, here and in EmptyPath, live until the program ends and therefore
    // outlast any listing reader that refers to them.
    static const Json& Empty() {
        static const Json empty = Json::object();
        return empty;
    }
    static const std::string& EmptyPath() {
        static const std::string path;
        return path;
    }

    const Json& object_;
    const std::string& path_;
    std::vector<ConfigField>* fields_ = nullptr;
};

// The four members shared by the item-like records. Their overloads call it first, so these fields
// also head the lists that ConfigFields returns.
void ReadItem(RecordReader& r, ItemData& d) {
    r.Field("id", d.id);
    r.Field("name", d.name);
    r.Field("desc", d.desc);
    r.Field("icon", d.icon);
}

void ReadRecord(RecordReader& r, CurrencyData& d) {
    ReadItem(r, d);
}

// JSON names are matched by exact case: this table uses awardId, while the store and daily award
// tables use awardID.
void ReadRecord(RecordReader& r, NumberOfItemData& d) {
    ReadItem(r, d);
    r.Field("awardId", d.awardId);
}

void ReadRecord(RecordReader& r, SkillData& d) {
    ReadItem(r, d);
    r.Field("hurtBossArr", d.hurtBossArr);
    r.Field("upPoint", d.upPoint);
    r.Field("limitedLevel", d.limitedLevel);
    r.Field("energyPowerArr", d.energyPowerArr);
}

// priceType is read as plain text. The matching ResolveRecord fills priceTypeValue afterwards, so
// both forms stay in the record.
void ReadRecord(RecordReader& r, StoreData& d) {
    ReadItem(r, d);
    r.Field("icons", d.icons);
    r.Field("priceType", d.priceType);
    r.Field("priceNum", d.priceNum);
    r.Field("canBuyCount", d.canBuyCount);
    r.Field("awardID", d.awardID);
    r.Field("awardCount", d.awardCount);
    r.Field("chargeID", d.chargeID);
    r.Field("disCount", d.disCount);
    r.Field("fillAdsId", d.fillAdsId);
}

void ReadRecord(RecordReader& r, TechnologyStaticData& d) {
    ReadItem(r, d);
    r.Field("type", d.type);
    r.Field("classify", d.classify);
    r.Field("level", d.level);
    r.Field("specialValue", d.specialValue);
    r.Field("value", d.value);
    r.Field("upPriceNum", d.upPriceNum);
    r.Field("maxlevel", d.maxlevel);
}

void ReadRecord(RecordReader& r, TimeItemData& d) {
    ReadItem(r, d);
    r.Field("addOnceTime", d.addOnceTime);
}

void ReadRecord(RecordReader& r, ToolCardData& d) {
    ReadItem(r, d);
    r.Field("upCardNum", d.upCardNum);
    r.Field("upPriceNum", d.upPriceNum);
    r.Field("maxLevel", d.maxLevel);
}

// Names such as starUpDerisNumArr and attackDamgeArr are the keys looked up in the JSON.
// Respelling one here alone would leave its list at the default without any message.
void ReadRecord(RecordReader& r, TowerData& d) {
    ReadItem(r, d);
    r.Field("tType", d.tType);
    r.Field("damage", d.damage);
    r.Field("lastDamage", d.lastDamage);
    r.Field("attackInterval", d.attackInterval);
    r.Field("range", d.range);
    r.Field("bulletRange", d.bulletRange);
    r.Field("increasePercent", d.increasePercent);
    r.Field("criticalProb", d.criticalProb);
    r.Field("criticalPercent", d.criticalPercent);
    r.Field("maxStar", d.maxStar);
    r.Field("extraUnlockLevel", d.extraUnlockLevel);
    r.Field("extraAttr", d.extraAttr);
    r.Field("extraValue", d.extraValue);
    r.Field("upPriceNumArr", d.upPriceNumArr);
    r.Field("starUpDerisNumArr", d.starUpDerisNumArr);
    r.Field("attackDamgeArr", d.attackDamgeArr);
    r.Field("holdAttack", d.holdAttack);
    r.Field("fightPowerArr", d.fightPowerArr);
    r.Field("attackSpeedArr", d.attackSpeedArr);
    r.Field("attackDistance", d.attackDistance);
    r.Field("hurtType", d.hurtType);
}

// The id is text here, not a number, which is why this type has a KeyOf overload of its own.
void ReadRecord(RecordReader& r, ConstantData& d) {
    r.Field("id", d.id);
    r.Field("intValue", d.intValue);
    r.Field("floatValue", d.floatValue);
    r.Field("strValue", d.strValue);
}

// These member names begin with capitals, and the lookup would miss "key" or "english".
void ReadRecord(RecordReader& r, LanguageData& d) {
    r.Field("Key", d.Key);
    r.Field("Chinese", d.Chinese);
    r.Field("English", d.English);
    r.Field("TrChinese", d.TrChinese);
}

void ReadRecord(RecordReader& r, CheckPointData& d) {
    r.Field("chapter", d.chapter);
    r.Field("sceneStr", d.sceneStr);
    r.Field("startLevel", d.startLevel);
    r.Field("endLevel", d.endLevel);
}

// eType is a list in this record but a single text in EnemyData, so the two are resolved
// differently further down.
void ReadRecord(RecordReader& r, GameLevelData& d) {
    r.Field("levelID", d.levelID);
    r.Field("delay", d.delay);
    r.Field("num", d.num);
    r.Field("interval", d.interval);
    r.Field("path", d.path);
    r.Field("eType", d.eType);
}

// The cast picks the overload for the base record. Without it the call would choose this same
// function and never end.
void ReadRecord(RecordReader& r, GameLevelBatchData& d) {
    ReadRecord(r, static_cast<GameLevelData&>(d));
    r.Field("batch", d.batch);
}

void ReadRecord(RecordReader& r, EnemyData& d) {
    r.Field("eType", d.eType);
    r.Field("pathType", d.pathType);
    r.Field("desc", d.desc);
    r.Field("hp", d.hp);
    r.Field("speed", d.speed);
    r.Field("freezeDefense", d.freezeDefense);
    r.Field("isBoss", d.isBoss);
}

void ReadRecord(RecordReader& r, BoxData& d) {
    r.Field("id", d.id);
    r.Field("boxTag", d.boxTag);
    r.Field("weight", d.weight);
    r.Field("itemID", d.itemID);
    r.Field("quality", d.quality);
    r.Field("levelLimited", d.levelLimited);
}

void ReadRecord(RecordReader& r, BoxCardData& d) {
    r.Field("boxType", d.boxType);
    r.Field("rate", d.rate);
    r.Field("minMax", d.minMax);
    r.Field("cardNumber", d.cardNumber);
    r.Field("minClassify", d.minClassify);
    r.Field("maxClassify", d.maxClassify);
    r.Field("techMinMax", d.techMinMax);
}

void ReadRecord(RecordReader& r, TechnologySlotData& d) {
    r.Field("id", d.id);
    r.Field("slotType", d.slotType);
    r.Field("limitedLevel", d.limitedLevel);
}

void ReadRecord(RecordReader& r, ActivityData& d) {
    r.Field("id", d.id);
    r.Field("name", d.name);
    r.Field("desc", d.desc);
    r.Field("activityCount", d.activityCount);
    r.Field("activityType", d.activityType);
    r.Field("limitedLevel", d.limitedLevel);
}

void ReadRecord(RecordReader& r, DailyTaskData& d) {
    r.Field("id", d.id);
    r.Field("desc", d.desc);
    r.Field("taskType", d.taskType);
    r.Field("targetNum", d.targetNum);
    r.Field("rewardID", d.rewardID);
    r.Field("rewardCount", d.rewardCount);
}

void ReadRecord(RecordReader& r, DailyAwardData& d) {
    r.Field("id", d.id);
    r.Field("icon", d.icon);
    r.Field("desc", d.desc);
    r.Field("awardImg", d.awardImg);
    r.Field("awardID", d.awardID);
    r.Field("awardCount", d.awardCount);
}

// The reward amount is called rewardNum here and rewardCount in the daily tasks; the names are not
// interchangeable.
void ReadRecord(RecordReader& r, AchievementData& d) {
    r.Field("id", d.id);
    r.Field("name", d.name);
    r.Field("desc", d.desc);
    r.Field("icon", d.icon);
    r.Field("achievementType", d.achievementType);
    r.Field("targetNum", d.targetNum);
    r.Field("rewardID", d.rewardID);
    r.Field("rewardNum", d.rewardNum);
}

// Enumeration names are converted once the table has read cleanly; names that are no member
// are collected and logged then, so a dropped table logs only its own fault.
class EnumResolver {
  public:
    // Holds a view, so the text behind resourceName must outlive the resolver. In ParseConfig both
    // last for the whole call.
    explicit EnumResolver(std::string_view resourceName) : resourceName_(resourceName) {}

    // Sets out to the enum value, or to nullopt when the text names no member. An unknown name is
    // noted rather than thrown, so the record and its table survive with that value unset.
    template <NamedEnum E>
    void Resolve(const std::string& text, std::optional<E>& out, const std::string& path, const char* field) {
        out = EnumFromName<E>(text);
        // An empty text is an unset field, not a wrong name.
        if (!out && !text.empty()) faults_.push_back({EnumTypeName<E>(), text, Where(path, field)});
    }

    void LogFaults() const {
        for (const Fault& f : faults_) LogEnumNameError(f.enumName, f.name, f.where);
    }

  private:
    struct Fault {
        std::string_view enumName;
        std::string name;
        std::string where;
    };
    // Puts the resource name before the record path, because LogFaults writes these places without
    // ParseConfig adding the file to them as it does for a TableFault.
    std::string Where(const std::string& path, const char* field) const {
        return std::string(resourceName_) + " " + path + "." + field;
    }
    std::string_view resourceName_;
    std::vector<Fault> faults_;
};

// Taken by record types without enum fields. The plain overloads below win over it for their exact
// types, so a new record with an enum needs its own overload or its value is never resolved.
template <class R>
void ResolveRecord(EnumResolver&, R&, const std::string&) {}

void ResolveRecord(EnumResolver& e, StoreData& d, const std::string& path) {
    e.Resolve(d.priceType, d.priceTypeValue, path, "priceType");
}
void ResolveRecord(EnumResolver& e, TechnologyStaticData& d, const std::string& path) {
    e.Resolve(d.type, d.typeValue, path, "type");
    e.Resolve(d.classify, d.classifyValue, path, "classify");
}
void ResolveRecord(EnumResolver& e, TowerData& d, const std::string& path) {
    e.Resolve(d.tType, d.tTypeValue, path, "tType");
}
void ResolveRecord(EnumResolver& e, GameLevelData& d, const std::string& path) {
    // One slot for each name, so eTypeValue[i] belongs to eType[i] even where a name is unknown
    // and its slot stays nullopt.
    d.eTypeValue.assign(d.eType.size(), std::nullopt);
    for (std::size_t i = 0; i < d.eType.size(); ++i)
        e.Resolve(d.eType[i], d.eTypeValue[i], path, ("eType[" + std::to_string(i) + "]").c_str());
}
// Needed although the base has an overload: for this derived type the empty template would be the
// closer match, and the eType names would stay unresolved.
void ResolveRecord(EnumResolver& e, GameLevelBatchData& d, const std::string& path) {
    ResolveRecord(e, static_cast<GameLevelData&>(d), path);
}
void ResolveRecord(EnumResolver& e, EnemyData& d, const std::string& path) {
    e.Resolve(d.eType, d.eTypeValue, path, "eType");
}
void ResolveRecord(EnumResolver& e, BoxCardData& d, const std::string& path) {
    e.Resolve(d.boxType, d.boxTypeValue, path, "boxType");
}
void ResolveRecord(EnumResolver& e, TechnologySlotData& d, const std::string& path) {
    e.Resolve(d.slotType, d.slotTypeValue, path, "slotType");
}
void ResolveRecord(EnumResolver& e, ActivityData& d, const std::string& path) {
    e.Resolve(d.activityType, d.activityTypeValue, path, "activityType");
}
void ResolveRecord(EnumResolver& e, DailyTaskData& d, const std::string& path) {
    e.Resolve(d.taskType, d.taskTypeValue, path, "taskType");
}
void ResolveRecord(EnumResolver& e, AchievementData& d, const std::string& path) {
    e.Resolve(d.achievementType, d.achievementTypeValue, path, "achievementType");
}

// Preferred over the template below, whose std::to_string takes only numbers.
std::string KeyOf(const ConstantData& d) {
    return d.id;
}
// Gives the plain decimal form that map keys are compared with: id 7 matches the key "7" but not
// "07".
template <class R>
std::string KeyOf(const R& d) {
    return std::to_string(d.id);
}

// The shape is checked first because the reader looks members up by name, which needs an object.
// Enum names are resolved last, once the texts they come from have been read.
template <class R>
R ReadOne(const Json& value, const std::string& path, EnumResolver& enums) {
    if (!value.is_object()) Fail(path, "record object", value);
    R record;
    RecordReader reader(value, path);
    ReadRecord(reader, record);
    ResolveRecord(enums, record, path);
    return record;
}

// Returns a reference into root, so root must outlive its use. A root that is no object, a missing
// member and a member of the wrong kind each throw with their own message.
const Json& Wrapped(const Json& root, const char* member, bool wantObject) {
    if (!root.is_object()) Fail("file", std::string("an object with \"") + member + "\"", root);
    auto it = root.find(member);
    if (it == root.end()) throw TableFault{std::string("file: missing member \"") + member + "\""};
    if (wantObject ? !it->is_object() : !it->is_array()) Fail(member, wantObject ? "object" : "array", *it);
    return *it;
}

template <class R>
void ReadTable(const Json& root, MapTable<R>& table, std::string_view resourceName, EnumResolver& enums,
               std::vector<std::string>& warnings) {
    const Json& map = Wrapped(root, "mDataMap", true);
    // Every mismatch is counted but only the first is kept as an example, so a badly keyed table
    // gives one warning instead of one per record.
    std::size_t mismatched = 0;
    std::string firstMismatch;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string& key = it.key();
        R record = ReadOne<R>(it.value(), "mDataMap[\"" + key + "\"]", enums);
        // Consumers look records up by their id; a key that differs hides the record.
        if (std::string id = KeyOf(record); id != key && mismatched++ == 0)
            firstMismatch = "\"" + key + "\" holds id " + id;
        // Stored under the file's key even when the id differs. With key "12" holding id 21, a
        // lookup of "12" finds the record and one of "21" does not.
        table.mDataMap.Insert(key, std::move(record));
    }
    if (mismatched > 0)
        warnings.push_back(
            std::string(resourceName) + ": " + std::to_string(mismatched) +
            " key(s) differ from their record's id, lookups by id miss them (first: " + firstMismatch + ")");
}

// Same parameters as the map version, so ParseConfig can call either and let the table's base
// class decide. List records have no key to compare, hence the unnamed resource name and warnings.
template <class R>
void ReadTable(const Json& root, ListTable<R>& table, std::string_view, EnumResolver& enums,
               std::vector<std::string>&) {
    const Json& list = Wrapped(root, "mDataList", false);
    table.mDataList.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        table.mDataList.push_back(ReadOne<R>(list[i], "mDataList[" + std::to_string(i) + "]", enums));
}

// Resource paths come from code, but never let one climb out of the data folder; they are
// table names too, so only their one spelling is taken.
bool SafeRelativePath(std::string_view path) {
    return platform::IsSafeRelativePath(path, /*canonical=*/true);
}

// Adds the slash that callers rely on when appending. An empty data folder stays empty, which
// keeps the joined path relative instead of starting at the file system root.
std::string DataRoot(const engine::World& world) {
    std::string root = world.dataDir();
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

}  // namespace

// An empty typeName falls back to the table's own type name. Otherwise "Tower" becomes "CfgTower",
// while "CfgTower" is kept as it is; the prefix test is case-sensitive.
std::string ConfigResourceName(std::string_view ownTypeName, std::string_view typeName) {
    if (typeName.empty()) return std::string(ownTypeName);
    if (typeName.starts_with("Cfg")) return std::string(typeName);
    return "Cfg" + std::string(typeName);
}

// Logs nothing itself: a failure returns nullopt and, if error is not null, a text for the caller
// to report.
std::optional<std::string> ReadConfigResource(engine::World& world, std::string_view path,
                                              std::string* error) {
    const std::string resource = "Configs/" + std::string(path);
    // Only the caller's part is tested, before any loading; the "Configs/" prefix is fixed.
    if (!SafeRelativePath(path)) {
        if (error) *error = "invalid resource path \"" + resource + "\"";
        return std::nullopt;
    }
    std::optional<std::string> text = world.resources().LoadText(resource);
    if (!text && error) *error = "text resource \"" + resource + "\" is missing or unreadable";
    return text;
}

// Returns empty text on every failure, so a caller cannot tell a rejected path, a missing file and
// an empty file apart by the result.
std::string LoadJsonFile(const engine::World& world, std::string_view path) {
    if (!SafeRelativePath(path)) {
        platform::LogError("LoadJsonFile: invalid path \"" + std::string(path) + "\"");
        return {};
    }
    std::string text;
    std::string error;
    bool missing = false;
    if (platform::ReadTextFile(DataRoot(world) + "Game/Configs/" + std::string(path) + ".json", text, &error,
                               &missing))
        return text;
    // A missing file is passed over in silence; only other read failures are logged.
    if (!missing) platform::LogError(error);
    return {};
}

template <ConfigTable T>
std::optional<T> ParseConfig(std::string_view text, std::string_view resourceName, std::string* error) {
    std::string parseError;
    std::optional<Json> root = platform::ParseJson(text, &parseError);
    if (!root) {
        if (error) *error = parseError + " (Configs/" + std::string(resourceName) + ")";
        return std::nullopt;
    }
    T table;
    EnumResolver enums(resourceName);
    std::vector<std::string> warnings;
    try {
        // The overload follows from whether T derives from MapTable or ListTable. Records read
        // before a fault are discarded with the local table.
        ReadTable(*root, table, resourceName, enums, warnings);
    } catch (const TableFault& fault) {
        if (error) *error = fault.message + " (Configs/" + std::string(resourceName) + ")";
        return std::nullopt;
    }
    // Reached only when the whole table was read, so a dropped table adds no enum or key messages
    // to its error.
    enums.LogFaults();
    for (const std::string& w : warnings) platform::LogWarning(w);
    return table;
}

// Declared without a body because they are used only inside decltype, where the call names the
// record type and never runs.
template <class R>
R RecordOf(const MapTable<R>&);
template <class R>
R RecordOf(const ListTable<R>&);

// The record is only a target for the references that ReadRecord takes; a listing reader leaves it
// unchanged. Entries come in the order of the Field calls, so for ConstantData the first is id
// with kind "str".
template <ConfigTable T>
std::vector<ConfigField> ConfigFields() {
    std::vector<ConfigField> fields;
    RecordReader reader(fields);
    decltype(RecordOf(std::declval<T>())) record;
    ReadRecord(reader, record);
    return fields;
}

// Type name and message go out in one LogError call, so other log output cannot come between the
// two lines.
void LogLoadJsonError(std::string_view typeName, std::string_view message) {
    std::string line = "Load json error: ";
    line += typeName;
    line += "\n";
    line += message;
    platform::LogError(line);
}

// The template bodies live in this source file, so other files can link only against the
// instantiations made here. A table type must be listed in MD_FOR_EACH_CONFIG_TABLE to get them.
#define MD_INSTANTIATE_CONFIG(T)                                                                \
    template std::optional<T> ParseConfig<T>(std::string_view, std::string_view, std::string*); \
    template std::vector<ConfigField> ConfigFields<T>();
MD_FOR_EACH_CONFIG_TABLE(MD_INSTANTIATE_CONFIG)
#undef MD_INSTANTIATE_CONFIG

}  // namespace game
