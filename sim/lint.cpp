/*
 * Checks a loaded level for script set-ups that would do nothing or misbehave in the game, and
 * reports them as findings with a severity, a position and a rule name. The entry point at the end
 * walks the objects and passes over those without a script the catalog knows. For the others it
 * checks the design note first, then what each script needs, then rules written for particular
 * scripts. A last step over the whole level builds a graph of relays that fire at once and
 * searches it for loops. The lookup tables and results hold pointers into the level, so the level
 * must not change while the check runs.
 */
#include "sim/lint.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>

#include "framework/text.h"
#include "sim/nearest.h"
#include "sim/script_catalog.h"
#include "support/design_note_text.h"

namespace sim {

namespace {

// Compares names without regard to case. World keys its maps by lower-cased names for the same
// reason, so the two ways of matching a name have to stay in step.
bool Same(const std::string& a, const std::string& b) { return EqualNoCase(a.c_str(), b.c_str()); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Plain comparisons keep the answer independent of the locale, and bytes above 127, which may be
// negative as char, are never taken for white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string TrimEnd(std::string text) {
  while (!text.empty() && IsSpace(text.back())) {
    text.pop_back();
  }
  return text;
}

// "a", "a and b", "a, b and c", each quoted.
std::string QuotedList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item is tested before the last, so a single item gets no separator. With three
    // items the separators are "", ", " and " and ".
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + Quoted(items[i]);
  }
  return list;
}

// Where a link runs, seen from the script's object, as a finding says it.
std::string LinkEndWords(LinkDirection direction) {
  switch (direction) {
    case LinkDirection::FromThis:
      return "from it";
    case LinkDirection::ToThis:
      return "to it";
    case LinkDirection::FromPlayer:
      return "from the player";
    case LinkDirection::FromPlayerArchetype:
      return "from the player's archetype";
    default:
      return "back to it from a marked object";
  }
}

// The text a designer writes as the link data a validator's number selects:
// the number in decimal, as the script writes it ("%d").
bool IsPlainNumber(const std::string& data) {
  // A lone "-" is too short to count as a sign, so it falls through to the digit loop and fails
  // there.
  std::size_t at = data.size() > 1 && data[0] == '-' ? 1 : 0;
  // Each number has exactly one accepted spelling: "", "03", "-05" and "-0" are refused, while "0"
  // and "-5" pass. CheckValidator relies on this when it groups links by the text of their data.
  if (at == data.size() || (data[at] == '0' && data.size() > at + 1) || (at == 1 && data == "-0")) {
    return false;
  }
  for (std::size_t i = at; i < data.size(); ++i) {
    if (data[i] < '0' || data[i] > '9') {
      return false;
    }
  }
  // Ten digits are enough for any 32-bit value, and the cap keeps std::stoll from throwing:
  // 9999999999 still fits a long long and is then refused by the range test.
  if (data.size() - at > 10) {
    return false;
  }
  const long long value = std::stoll(data);
  return value >= INT_MIN && value <= INT_MAX;
}

// What a designer probably meant by link data that is no plain number
// ("03", "+1", " 3"): "" when it does not read as a number at all.
std::string PlainFormOf(const std::string& data) {
  std::size_t at = 0;
  while (at < data.size() && IsSpace(data[at])) {
    ++at;
  }
  bool negative = false;
  if (at < data.size() && (data[at] == '+' || data[at] == '-')) {
    negative = data[at] == '-';
    ++at;
  }
  std::string digits;
  for (; at < data.size() && data[at] >= '0' && data[at] <= '9'; ++at) {
    digits += data[at];
  }
  while (at < data.size() && IsSpace(data[at])) {
    ++at;
  }
  // Anything left after the digits and trailing white space, as in "3a" or "1 2", means the text
  // is not one number, so no suggestion is made.
  if (digits.empty() || at != data.size()) {
    return "";
  }
  // Drops leading zeros but keeps the last digit. For "007" the first other digit is at 2, leaving
  // "7"; for "000" the search gives npos, the minimum picks 2, and "0" remains.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // The sign returns only for a value other than zero, so "-03" becomes "-3" and "-0" becomes "0".
  // The final test drops numbers outside the 32-bit range, which have no plain form to offer.
  const std::string plain = (negative && digits != "0" ? "-" : "") + digits;
  return IsPlainNumber(plain) ? plain : "";
}

// The level's objects, names and links, looked up as the engine finds them.
class World {
public:
  // Fills the maps with pointers to the level's own declarations, so the level must outlive this
  // object. When two objects share a name apart from case, the later one replaces the earlier in
  // the lookup.
  explicit World(const Level& level) : level(level) {
    for (const ObjectDecl& object : level.objects) {
      objects[Lower(object.name.value)] = &object;
    }
    for (const auto& metaproperty : level.metaproperties) {
      metaproperties.insert(Lower(metaproperty.value));
    }
    // A metaproperty that some object carries counts as existing, even if the level's own list
    // does not name it.
    for (const ObjectDecl& object : level.objects) {
      for (const auto& metaproperty : object.metaproperties) {
        metaproperties.insert(Lower(metaproperty.value));
      }
    }
  }

  const ObjectDecl* Object(const std::string& name) const {
    const auto found = objects.find(Lower(name));
    return found != objects.end() ? found->second : nullptr;
  }
  bool HasMetaproperty(const std::string& name) const { return metaproperties.count(Lower(name)) != 0; }
  const QuestVarDecl* QuestVar(const std::string& name) const {
    for (const QuestVarDecl& var : level.quest) {
      if (Same(var.name.value, name)) {
        return &var;
      }
    }
    return nullptr;
  }
  std::vector<std::string> QuestNames() const {
    std::vector<std::string> names;
    for (const QuestVarDecl& var : level.quest) {
      names.push_back(var.name.value);
    }
    return names;
  }

  // The links a script on `object` reads through `use`, in file order.
  std::vector<const LinkDecl*> LinksOf(const ObjectDecl& object, const LinkUse& use) const {
    std::vector<const LinkDecl*> found;
    const ObjectDecl* player = Object("Player");
    for (const LinkDecl& link : level.links) {
      // An empty flavor or data in `use` matches any link. Where data is asked for, a link without
      // data does not match.
      if (!use.flavor.empty() && !Same(link.flavor.value, use.flavor)) {
        continue;
      }
      if (!use.data.empty() && !(link.data && Same(link.data->value, use.data))) {
        continue;
      }
      const bool from = Same(link.from.value, object.name.value);
      const bool to = Same(link.to.value, object.name.value);
      bool runs = false;
      switch (use.direction) {
        case LinkDirection::FromThis:
          runs = from;
          break;
        case LinkDirection::ToThis:
          runs = to;
          break;
        case LinkDirection::FromPlayer:
          // Without an object named Player, or without an archetype on it in the next case, no
          // link qualifies.
          runs = player != nullptr && Same(link.from.value, player->name.value);
          break;
        case LinkDirection::FromPlayerArchetype:
          runs = player != nullptr && player->archetype && Same(link.from.value, player->archetype->value);
          break;
        case LinkDirection::FromMarkedToThis:
          // A link from the object to itself is left out, since its source has to be another
          // object.
          runs = to && !from;
          break;
      }
      if (runs) {
        found.push_back(&link);
      }
    }
    return found;
  }

  const Level& level;

private:
  static std::string Lower(const std::string& text) {
    std::string lower;
    for (const char c : text) {
      lower += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
    }
    return lower;
  }

  std::map<std::string, const ObjectDecl*> objects;
  std::set<std::string> metaproperties;
};

// One object's design note, its entries read as the module reads them.
class Note {
public:
  // Keeps a reference to the note, which therefore has to outlive this object. The entries hold
  // byte offsets into the note's text, not copies of names or values, and the vector is not
  // changed after construction, so pointers to its elements stay good as map keys.
  Note(const Located<std::string>& note, const std::string& source) : note(note) {
    cNoteEntries walk(note.value.c_str());
    sNoteEntry entry;
    while (walk.Next(entry)) {
      entries.push_back(entry);
    }
    Locate(source);
  }

  const std::vector<sNoteEntry>& Entries() const { return entries; }
  std::string Name(const sNoteEntry& entry) const { return note.value.substr(entry.nameBegin, entry.nameLength); }
  // The entry's text from its name on, without trailing white space.
  std::string Text(const sNoteEntry& entry) const {
    return TrimEnd(note.value.substr(entry.nameBegin, entry.end - entry.nameBegin));
  }
  std::string ValueText(const sNoteEntry& entry) const {
    // The value's start counts from the entry's valueBegin, not from the start of the note, so
    // both are added to find the first byte. The end of the entry counts from the start of the
    // note.
    const sNoteValue value = Value(entry);
    return TrimEnd(note.value.substr(entry.valueBegin + value.start, entry.end - entry.valueBegin - value.start));
  }
  sNoteValue Value(const sNoteEntry& entry) const { return ReadNoteValue(note.value.c_str() + entry.valueBegin); }
  // An entry without '=' answers no key, whatever its name.
  bool Answers(const sNoteEntry& entry, const std::string& key) const {
    return entry.hasEquals && NoteNameBeginsKey(note.value.c_str() + entry.nameBegin, entry.nameLength, key.c_str());
  }
  // The entry that answers the key, as ParseParamInt finds it; null when none.
  const sNoteEntry* Answer(const std::string& key) const {
    for (const sNoteEntry& entry : entries) {
      if (Answers(entry, key)) {
        return &entry;
      }
    }
    return nullptr;
  }

  // Where the note's byte at `offset` is written: inside a one-line string
  // without escapes its own column, else where the string starts.
  SourcePos Pos(std::size_t offset) const {
    if (!inPlace) {
      return note.pos;
    }
    // One past the string's own column, to step over the opening quote. A note whose string starts
    // at column 8 puts offset 3, after three ASCII bytes, at 8 + 1 + 3 = 12.
    std::int32_t column = note.pos.column + 1;
    for (std::size_t i = 0; i < offset && i < note.value.size(); ++i) {
      // toml++ counts columns in code points: continuation bytes add none.
      if ((static_cast<unsigned char>(note.value[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    return SourcePos{note.pos.line, column};
  }

private:
  // Finds the string in the source text and decides whether offsets in the value can be mapped to
  // columns. Each early return leaves inPlace false, and Pos then falls back to the start of the
  // string.
  void Locate(const std::string& source) {
    std::size_t lineStart = 0;
    for (std::int32_t line = 1; line < note.pos.line; ++line) {
      lineStart = source.find('\n', lineStart);
      if (lineStart == std::string::npos) {
        return;
      }
      ++lineStart;
    }
    std::size_t at = lineStart;
    for (std::int32_t column = 1; column < note.pos.column && at < source.size(); ++at) {
      if ((static_cast<unsigned char>(source[at]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    // The loop above stops just after the lead byte of the previous character, so the remaining
    // bytes of that character are skipped before the quote is looked for.
    while (at < source.size() && (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) {
      ++at;
    }
    if (at >= source.size() || (source[at] != '"' && source[at] != '\'')) {
      return;
    }
    const char quote = source[at];
    const std::size_t textStart = at + 1;
    // The raw source must equal the parsed value and be followed by the same quote. An escape
    // makes the two differ, and so do the extra quotes of a triple-quoted string. An empty
    // triple-quoted string would still pass the comparison, because its second quote looks like
    // the closing one, hence the last condition.
    inPlace = source.compare(textStart, note.value.size(), note.value) == 0 &&
              textStart + note.value.size() < source.size() && source[textStart + note.value.size()] == quote &&
              note.value.find('\n') == std::string::npos &&
              !(note.value.empty() && source.compare(at, 3, "\"\"\"") == 0);
  }

  const Located<std::string>& note;
  std::vector<sNoteEntry> entries;
  bool inPlace = false;
};

// What a key reads at the start of the level.
struct Reading {
  const sNoteEntry* entry = nullptr;  // null: the key is missing and reads 0
  std::int32_t value = 0;
  // Stays set when the level lacks the variable, with the value 0. For a "$" with no name after
  // it, this is empty and the reading counts as a fixed 0.
  std::string questVar;  // the quest variable it comes from, or ""
};

class Linter {
public:
  // The World is built here once and serves the object checks as well as the search for loops.
  Linter(const Level& level, Diagnostics& diagnostics) : world(level), level(level), diagnostics(diagnostics) {}

  void Run() {
    for (const ObjectDecl& object : level.objects) {
      std::vector<std::pair<const ScriptDescription*, SourcePos>> scripts;
      for (const auto& name : object.scripts) {
        if (const ScriptDescription* script = FindScript(name.value)) {
          scripts.emplace_back(script, name.pos);
        }
      }
      // A note on an object without a known script is not checked, because there are no known keys
      // to hold it against.
      if (scripts.empty()) {
        continue;
      }
      // Lives until this object's scripts are done, since the readings taken in CheckScript point
      // into its entries. It stays empty for an object without a note, and CheckScript then gets
      // null.
      std::optional<Note> note;
      if (object.note) {
        note.emplace(*object.note, level.source);
        CheckNote(object, *note, scripts);
      }
      for (const auto& [script, pos] : scripts) {
        CheckNeeds(object, *script, pos);
        CheckScript(object, *script, pos, note ? &*note : nullptr);
      }
    }
    // Runs once after the loop, because a loop of relays spans several objects and needs the links
    // of the whole level.
    CheckCycles();
  }

private:
  void Report(Severity severity, SourcePos pos, const std::string& text, const std::string& rule) {
    diagnostics.Add(severity, pos, text, rule);
  }

  // --- design notes ---

  void CheckNote(const ObjectDecl& object, const Note& note,
                 const std::vector<std::pair<const ScriptDescription*, SourcePos>>& scripts) {
    std::vector<std::string> keys;
    std::string readers;
    for (const auto& [script, pos] : scripts) {
      readers += (readers.empty() ? "" : " and ") + script->name;
      for (const NoteKeyUse& key : script->noteKeys) {
        // Two scripts that read the same key must list it once. Listed twice, it would be recorded
        // twice for its entry, and the size test below would report a fully written key as a
        // capture.
        if (std::find(keys.begin(), keys.end(), key.key) == keys.end()) {
          keys.push_back(key.key);
        }
      }
    }
    // The keys each entry is the first to answer.
    std::map<const sNoteEntry*, std::vector<std::string>> answered;
    for (const std::string& key : keys) {
      if (const sNoteEntry* entry = note.Answer(key)) {
        answered[entry].push_back(key);
      }
    }
    for (const sNoteEntry& entry : note.Entries()) {
      const SourcePos namePos = note.Pos(entry.nameBegin);
      const std::string name = note.Name(entry);
      if (!entry.hasEquals) {
        const std::string word = note.Text(entry);
        // An entry of nothing but white space is passed over without a finding.
        if (word.empty()) {
          continue;
        }
        // The advice depends on a full match: a bare "repeat" on an object whose scripts read that
        // key gets "repeat=1", any other word gets the general form "key=value".
        const bool isKey =
            std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return Same(key, word); });
        Report(Severity::Warning, namePos,
               Quoted(word) + " has no '=' and is ignored; write it as " + (isKey ? word + "=1" : "key=value"),
               "note-entry-without-equals");
        continue;
      }
      std::vector<std::string> begun;  // the keys the name begins, answered here or earlier
      for (const std::string& key : keys) {
        if (note.Answers(entry, key)) {
          begun.push_back(key);
        }
      }
      // The map is keyed by the address of the entry inside the note, so the loop has to go over
      // the entries by reference; a copy would never be found.
      const auto first = answered.find(&entry);
      if (begun.empty()) {
        UnknownKey(object, note, entry, keys, readers);
        continue;
      }
      if (first == answered.end()) {
        // Cannot be null: this entry answers the key itself, and as it is not in the map, the
        // entry found must be an earlier one.
        const sNoteEntry* earlier = note.Answer(begun.front());
        Report(Severity::Warning, namePos,
               Quoted(begun.front()) + " is given again: the entry " + Quoted(note.Text(*earlier)) + " at column " +
                   std::to_string(note.Pos(earlier->nameBegin).column) +
                   " answers it first, so this one is never read; remove one of them",
               "note-duplicate-key");
        continue;
      }
      const std::vector<std::string>& reads = first->second;
      // The name has to be one key in full. With the keys "min_time" and "max_time", the entry
      // "m=5" begins both and is reported as read for both, unless an earlier entry already
      // answers one of them.
      if (reads.size() > 1 || !Same(reads.front(), name)) {
        Report(Severity::Warning, namePos,
               (name.empty() ? std::string("an entry with nothing before '='") : Quoted(name)) + " is read as " +
                   QuotedList(reads) + ": an entry answers every key its name begins; write the key in full",
               "note-prefix-capture");
      }
      // The value is checked once, under the first key it answers, so an entry that answers
      // several keys does not repeat the same finding.
      CheckValue(note, entry, reads.front());
    }
  }

  void UnknownKey(const ObjectDecl& object, const Note& note, const sNoteEntry& entry,
                  const std::vector<std::string>& keys, const std::string& readers) {
    const SourcePos namePos = note.Pos(entry.nameBegin);
    const std::string name = note.Name(entry);
    const std::string trimmed = TrimEnd(name);
    // A name such as "repeat " is longer than the key and so cannot begin it. This case is tested
    // before the nearest-key advice, which would suggest a key that looks the same as what is
    // written.
    if (trimmed.size() < name.size()) {
      for (const std::string& key : keys) {
        if (Same(key, trimmed)) {
          Report(Severity::Warning, namePos,
                 Quoted(name) + " is not " + Quoted(key) +
                     ": the white space before '=' belongs to the name, so no script reads this entry; remove it",
                 "note-space-before-equals");
          return;
        }
      }
    }
    std::string advice;
    if (keys.empty()) {
      advice = "; " + readers + " reads no design note";
    } else if (const std::string nearest = Nearest(trimmed, keys); !nearest.empty()) {
      advice = "; did you mean " + Quoted(nearest) + "?";
    } else {
      advice = "; its scripts read " + QuotedList(keys);
    }
    Report(Severity::Warning, namePos, "no script on " + object.name.value + " reads " + Quoted(name) + advice,
           "note-unknown-key");
  }

  // Reports what a value really reads as when it is not a plain whole number. The order of the
  // tests matters: a variable between quotes and an empty value both need their own advice before
  // the general "not a number" finding, and the text after the digits is looked at last, once the
  // number is known to be in range.
  void CheckValue(const Note& note, const sNoteEntry& entry, const std::string& key) {
    const sNoteValue value = note.Value(entry);
    const std::string& text = note.ValueText(entry);
    const SourcePos pos = note.Pos(entry.valueBegin + value.start);
    if (value.isQuestVar) {
      if (value.questNameLength == 0) {
        Report(Severity::Warning, pos,
               Quoted(text) + " names no quest variable: " + key + " reads 0; write $name of a variable in [quest]",
               "note-value-not-decimal");
        return;
      }
      // The text starts with the '$', so the name begins at index 1.
      const std::string name = text.substr(1, value.questNameLength);
      if (world.QuestVar(name) == nullptr) {
        const std::string nearest = Nearest(name, world.QuestNames());
        Report(Severity::Warning, pos,
               "the level has no quest variable " + Quoted(name) + ": " + key + " reads 0" +
                   (nearest.empty() ? "; add it under [quest]" : "; did you mean " + Quoted(nearest) + "?"),
               "note-unknown-variable");
        return;
      }
      if (text.size() > 1 + value.questNameLength) {
        Report(Severity::Warning, pos,
               "only $" + name + " is read and " + Quoted(text.substr(1 + value.questNameLength)) +
                   " is ignored; write $" + name + " alone",
               "note-value-not-decimal");
      }
      return;
    }
    // Steps over the opening quote and white space to the first character inside, to tell a quoted
    // variable from other quoted text.
    std::size_t after = value.quoted ? 1 : 0;
    while (after < text.size() && IsSpace(text[after])) {
      ++after;
    }
    if (value.quoted && after < text.size() && text[after] == '$') {
      // The text's first character is the quote, so the name shown runs up to the next one of the
      // same kind. Without a closing quote the find gives npos, the length becomes huge and substr
      // takes the rest of the text.
      Report(Severity::Warning, pos,
             Quoted(text) + " between quotes is not a quest variable: " + key + " reads 0; write " +
                 TrimEnd(text.substr(after, text.find(text[0], after) - after)) + " without quotes",
             "note-quoted-variable");
      return;
    }
    if (text.empty()) {
      Report(Severity::Warning, pos, key + " has no value: it reads 0; write a whole number after '='",
             "note-value-not-decimal");
      return;
    }
    if (!value.hasDigits) {
      Report(Severity::Warning, pos,
             Quoted(text) + " is not a number: " + key + " reads 0; write a whole number in decimal",
             "note-value-not-decimal");
      return;
    }
    if (value.clamped) {
      Report(Severity::Warning, pos,
             Quoted(text) + " is beyond the 32-bit range: " + key + " reads " + std::to_string(value.number) +
                 "; write a number from -2147483648 to 2147483647",
             "note-value-out-of-range");
      return;
    }
    // What follows the digits, less a closing quote.
    std::string rest = TrimEnd(note.ValueText(entry).substr(value.stop - value.start));
    if (value.quoted && !rest.empty() && rest[0] == text[0]) {
      rest.erase(0, 1);
    }
    if (rest.empty()) {
      return;
    }
    const std::string reads = key + " reads " + std::to_string(value.number);
    if (rest.size() > 1 && rest[0] == '.' && rest[1] >= '0' && rest[1] <= '9') {
      Report(Severity::Warning, pos, Quoted(text) + " is a fraction: " + reads + "; write a whole number",
             "note-value-not-decimal");
    } else if (value.number == 0 && (rest[0] == 'x' || rest[0] == 'X')) {
      std::string hint = "a decimal number";
      try {
        std::size_t used = 0;
        const long long decimal = std::stoll(rest.substr(1), &used, 16);
        // The converted number is offered only if the hexadecimal digits run to the end and the
        // result is not above the 32-bit maximum. Otherwise, or when std::stoll throws, the
        // general hint stays.
        if (used == rest.size() - 1 && decimal <= INT_MAX) {
          hint = std::to_string(decimal);
        }
      } catch (const std::exception&) {
      }
      Report(Severity::Warning, pos, Quoted(text) + " is hexadecimal, which is not read: " + reads + "; write " + hint,
             "note-value-not-decimal");
    } else {
      Report(Severity::Warning, pos,
             Quoted(text) + " is not a whole number: " + reads + " and " + Quoted(rest) + " is ignored; write " +
                 std::to_string(value.number) + " alone",
             "note-value-not-decimal");
    }
  }

  // What the key reads when the level starts: its value, or the quest
  // variable's value at the start.
  static Reading Read(const Note* note, const std::string& key, const World& world) {
    Reading reading;
    if (note == nullptr || (reading.entry = note->Answer(key)) == nullptr) {
      return reading;
    }
    const sNoteValue value = note->Value(*reading.entry);
    if (!value.isQuestVar) {
      reading.value = value.number;
    } else if (value.questNameLength > 0) {
      reading.questVar = note->ValueText(*reading.entry).substr(1, value.questNameLength);
      const QuestVarDecl* var = world.QuestVar(reading.questVar);
      reading.value = var != nullptr ? var->value.value : 0;
    }
    return reading;
  }

  // Points at the value when the key was found, else at the position given, which callers set to
  // the script's name on the object.
  SourcePos ValuePos(const Note* note, const Reading& reading, SourcePos otherwise) const {
    if (note == nullptr || reading.entry == nullptr) {
      return otherwise;
    }
    return note->Pos(reading.entry->valueBegin + note->Value(*reading.entry).start);
  }

  // --- what each script needs ---

  void CheckNeeds(const ObjectDecl& object, const ScriptDescription& script, SourcePos pos) {
    const std::string on = script.name + " on " + object.name.value;
    for (const LinkUse& use : script.links) {
      if (!use.needed || !world.LinksOf(object, use).empty()) {
        continue;
      }
      Report(use.needed->severity, pos,
             on + " has no " + Quoted(use.flavor) + " link " + LinkEndWords(use.direction) +
                 (use.data.empty() ? "" : " with the data " + Quoted(use.data)) + ": " + use.needed->consequence +
                 "; " + use.needed->remedy,
             use.needed->rule);
    }
    for (const LookupUse& lookup : script.lookups) {
      if (!lookup.needed) {
        continue;
      }
      // The kind "metaproperty" is looked up among metaproperties; any other kind is taken as the
      // name of an object.
      const bool found =
          lookup.kind == "metaproperty" ? world.HasMetaproperty(lookup.name) : world.Object(lookup.name) != nullptr;
      if (!found) {
        Report(lookup.needed->severity, pos,
               on + " needs " + (lookup.kind == "metaproperty" ? "a metaproperty" : "an object") + " named " +
                   Quoted(lookup.name) + ", and the level has none: " + lookup.needed->consequence + "; " +
                   lookup.needed->remedy,
               lookup.needed->rule);
      }
    }
  }

  void CheckScript(const ObjectDecl& object, const ScriptDescription& script, SourcePos pos, const Note* note) {
    const std::string on = script.name + " on " + object.name.value;
    if (script.name == "TrapRelayRepeat") {
      const Reading repeat = Read(note, "repeat", world);
      if (repeat.entry == nullptr) {
        Report(Severity::Error, pos, on + " has no \"repeat\" in its note: \"TurnOn\" does nothing; add repeat=N",
               "relay-repeat-not-positive");
      } else if (repeat.value <= 0) {
        // A fixed value of 0 or less cannot change during play and is an error. A value from a
        // quest variable may rise later, so it is a warning.
        const bool variable = !repeat.questVar.empty();
        Report(variable ? Severity::Warning : Severity::Error, ValuePos(note, repeat, pos),
               "\"repeat\" reads " + std::to_string(repeat.value) +
                   (variable ? " from $" + repeat.questVar + " when the level starts" : std::string()) +
                   ": \"TurnOn\" does nothing" + (variable ? " until a step sets it above 0" : std::string()) +
                   "; make it 1 or more",
               "relay-repeat-not-positive");
      }
      const Reading interval = Read(note, "interval", world);
      // An interval matters only between relays. With repeat=1 there is a single relay and no
      // finding; with a variable the count may grow above 1, so the interval is checked whatever
      // its starting value.
      if ((repeat.value > 1 || !repeat.questVar.empty()) && interval.value <= 0) {
        Report(Severity::Warning, ValuePos(note, interval, pos),
               (interval.entry == nullptr ? on + " has no \"interval\""
                                          : "\"interval\" reads " + std::to_string(interval.value)) +
                   ": the relays of a series come as fast as the engine repeats timers; add interval=MS",
               "relay-repeat-without-interval");
      }
    } else if (script.name == "TrapRandomTimer") {
      const Reading low = Read(note, "min_time", world);
      const Reading high = Read(note, "max_time", world);
      // A missing key reads 0, so "min_time=500" without a max_time is reported too, as 500 above
      // 0. Equal bounds pass.
      if (low.value > high.value) {
        Report(Severity::Warning, ValuePos(note, low, pos),
               "\"min_time\" (" + std::to_string(low.value) + ") is above \"max_time\" (" + std::to_string(high.value) +
                   "): the delay is drawn between them unswapped, which the game does not define; swap them",
               "random-timer-bounds-reversed");
      }
    } else if (script.name == "DoorFrobInert") {
      if (!object.door) {
        Report(Severity::Warning, pos,
               on + ": " + object.name.value +
                   " is no door (it has no \"door\" key), so its marked objects follow a door that never moves; "
                   "give it door = \"closed\" or \"open\", or put the script on the door",
               "frob-inert-not-a-door");
      }
    } else if (script.name == "TrapRenderFlash") {
      const ObjectDecl* player = world.Object("Player");
      // A level without a Player gets no finding from this test, which looks only for a player
      // that lacks an archetype.
      if (player != nullptr && !player->archetype) {
        Report(Severity::Error, pos,
               on + " borrows the flash of the player's archetype, and " + player->name.value +
                   " has none: \"TurnOn\" does nothing; give " + player->name.value + " an archetype",
               "render-flash-player-without-archetype");
      }
    } else if (script.name == "TolvaneValidator") {
      CheckValidator(object, script);
    }
  }

  void CheckValidator(const ObjectDecl& object, const ScriptDescription& script) {
    // Groups links by the text of their data. That equals grouping by number, because
    // IsPlainNumber lets through one spelling per number.
    std::map<std::string, std::vector<const LinkDecl*>> byNumber;
    for (const LinkUse& use : script.links) {
      if (!use.dataIsNumber) {
        continue;
      }
      for (const LinkDecl* link : world.LinksOf(object, use)) {
        // A link without data gives an empty string, which is not a plain number, so the links
        // stored in the map always have data and the loop below can read it without a test.
        const std::string data = link->data ? link->data->value : std::string();
        if (IsPlainNumber(data)) {
          byNumber[data].push_back(link);
          continue;
        }
        const std::string plain = PlainFormOf(data);
        Report(Severity::Warning, link->data ? link->data->pos : link->pos,
               (link->data ? "the data " + Quoted(data) + " of the link to " + link->to.value + " is no number"
                           : "the link to " + link->to.value + " has no data, so it carries no number") +
                   " that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
                   "\"-5\"): " +
                   link->to.value + " never receives anything; " +
                   (plain.empty() ? std::string("write the target's number") : "write " + Quoted(plain)),
               "validator-unselectable-data");
      }
    }
    for (const auto& [number, links] : byNumber) {
      const LinkDecl* last = links.back();
      // Each link but the last gets its own finding. If the links to A, B and C carry 3 in that
      // order, A and B are reported, both naming C as the one that receives.
      for (std::size_t i = 0; i + 1 < links.size(); ++i) {
        Report(Severity::Warning, links[i]->data->pos,
               "the links to " + links[i]->to.value + " and to " + last->to.value + " (line " +
                   std::to_string(last->pos.line) + ") carry the same number " + number + ": only the last receives, " +
                   links[i]->to.value + " never does; give each target its own number",
               "validator-duplicate-number");
      }
    }
  }

  // --- wiring ---

  // Objects whose scripts pass "TurnOn" or "TurnOff" on inside the delivery
  // that brought it, and the links they pass it along.
  std::map<const ObjectDecl*, std::vector<const LinkDecl*>> RelayEdges() const {
    std::map<const ObjectDecl*, std::vector<const LinkDecl*>> edges;
    for (const ObjectDecl& object : level.objects) {
      for (const auto& name : object.scripts) {
        const ScriptDescription* script = FindScript(name.value);
        if (script == nullptr) {
          continue;
        }
        for (const LinkUse& use : script->links) {
          if (!use.relaysAtOnce) {
            continue;
          }
          // Makes the map entry even when no link follows. An object is in the map because its
          // script relays at once, with or without somewhere to send.
          auto& out = edges[&object];
          for (const LinkDecl* link : world.LinksOf(object, use)) {
            // Where the data is a number to choose by, a link without a plain number can never be
            // chosen, so it cannot be part of a loop.
            if (!use.dataIsNumber || (link->data && IsPlainNumber(link->data->value))) {
              out.push_back(link);
            }
          }
        }
      }
    }
    return edges;
  }

  // Walks the relay graph depth first. A link to an object still on the current path closes a
  // loop. Finished objects are not entered again, so where loops share links some may go unnamed,
  // but a graph with a loop always yields at least one finding.
  void CheckCycles() {
    const auto edges = RelayEdges();
    std::map<const ObjectDecl*, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<const ObjectDecl*> path;
    std::set<std::vector<const ObjectDecl*>> reported;
    std::function<void(const ObjectDecl*)> visit = [&](const ObjectDecl* object) {
      state[object] = 1;
      path.push_back(object);
      const auto out = edges.find(object);
      if (out != edges.end()) {
        for (const LinkDecl* link : out->second) {
          const ObjectDecl* next = world.Object(link->to.value);
          // A target that is no relay itself passes nothing on and ends the chain.
          if (next == nullptr || edges.count(next) == 0) {
            continue;
          }
          if (state[next] == 1) {
            // The loop is the part of the path from the target on. With A, B, C on the path and a
            // link from C to B, it is B, C; an object linked to itself gives a loop of one.
            ReportCycle(std::vector<const ObjectDecl*>(std::find(path.begin(), path.end(), next), path.end()), *link,
                        reported);
          } else if (state[next] == 0) {
            visit(next);
          }
        }
      }
      path.pop_back();
      // Marked done only after its links are followed. Marking it earlier would hide a link back
      // to an object still on the path.
      state[object] = 2;
    };
    for (const ObjectDecl& object : level.objects) {
      if (edges.count(&object) != 0 && state[&object] == 0) {
        visit(&object);
      }
    }
  }

  void ReportCycle(std::vector<const ObjectDecl*> cycle, const LinkDecl& closing,
                   std::set<std::vector<const ObjectDecl*>>& reported) {
    std::vector<const ObjectDecl*> key = cycle;
    // Turning the loop so that the smallest pointer comes first gives B, C and C, B the same key.
    // Two parallel links that close the same loop are then reported once, at the first one found.
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    if (!reported.insert(key).second) {
      return;
    }
    std::string round;
    for (const ObjectDecl* object : cycle) {
      round += object->name.value + " -> ";
    }
    round += cycle.front()->name.value;
    Report(Severity::Error, closing.pos,
           "\"TurnOn\" can go round " + round +
               " inside one delivery: each relay calls the next until the game's stack overflows; break the loop",
           "relay-cycle");
  }

  World world;
  const Level& level;
  Diagnostics& diagnostics;
};

}  // namespace

void Lint(const Level& level, Diagnostics& diagnostics) { Linter(level, diagnostics).Run(); }

}  // namespace sim
