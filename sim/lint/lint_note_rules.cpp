// The design-note rules: each entry of an object's note against the keys its scripts read, and its value.
#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <map>

#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/duration.h"
#include "sim/text/nearest.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// Below this a time in milliseconds is more likely seconds written without a unit.
constexpr std::int32_t kSmallMs = 100;

// An instance serves one object and one call of Check, which collects the scripts' keys and names
// by appending to the fields and then passes each entry down to the checks that read them.
class NoteRules {
public:
  NoteRules(const World& world, const ObjectDecl& object, const Note& note, Diagnostics& diagnostics)
      : world(world), object(object), note(note), diagnostics(diagnostics) {}

  void Check(const std::vector<PlacedScript>& scripts) {
    for (const PlacedScript& placed : scripts) {
      readers += (readers.empty() ? "" : " and ") + placed.script->name;
      for (const NoteKeyUse& key : placed.script->noteKeys) {
        if (std::find(keys.begin(), keys.end(), key.key) == keys.end()) {
          keys.push_back(key.key);
        }
        // A key counts as milliseconds if even one of the scripts reads it so. Repeats do no harm
        // here, as the list is only searched.
        if (key.unit == "ms") {
          msKeys.push_back(key.key);
        }
      }
    }
    // The keys each entry is the first to answer.
    std::map<const sNoteEntry*, std::vector<std::string>> answered;
    // The question is asked per key, not per entry, because one entry can answer several keys:
    // with min_time and max_time, the entry "m=5" gets both. A later "min_time=9" then gets none,
    // since Answer returns the first match.
    for (const std::string& key : keys) {
      if (const sNoteEntry* entry = note.Answer(key)) {
        answered[entry].push_back(key);
      }
    }
    // The addresses of the entries serve as map keys, so this loop has to take them by reference
    // from the same vector that Answer points into.
    for (const sNoteEntry& entry : note.Entries()) {
      if (!entry.hasEquals) {
        WithoutEquals(entry);
        continue;
      }
      const auto first = answered.find(&entry);
      CheckEntry(entry, first != answered.end() ? first->second : std::vector<std::string>());
    }
  }

private:
  // Every rule of the note is a warning in the table of rules.
  void Warn(SourcePos pos, const std::string& text, Rule rule) { Report(diagnostics, rule, pos, text); }

  bool InMs(const std::string& key) const { return std::find(msKeys.begin(), msKeys.end(), key) != msKeys.end(); }

  bool IsKey(const std::string& name) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return SameName(key, name); });
  }

  // An entry with no text gets no warning. A bare word that is a key is taken for a switch, and
  // the advice is to write it with "=1".
  void WithoutEquals(const sNoteEntry& entry) {
    const std::string word = note.Text(entry);
    if (!word.empty()) {
      Warn(note.Pos(entry.nameBegin),
           Quoted(word) + " has no '=' and is ignored; write it as " + (IsKey(word) ? word + "=1" : "key=value"),
           Rule::NoteEntryWithoutEquals);
    }
  }

  // An entry with '=' that is the first to answer the keys `reads`, if any.
  void CheckEntry(const sNoteEntry& entry, const std::vector<std::string>& reads) {
    const SourcePos namePos = note.Pos(entry.nameBegin);
    const std::string name = note.Name(entry);
    // No keys here means one of two things: an earlier entry took the key this one would answer,
    // or the name begins no key at all.
    if (reads.empty()) {
      // The first key the name begins, answered earlier; none: no key at all.
      const auto begun =
          std::find_if(keys.begin(), keys.end(), [&](const std::string& key) { return note.Answers(entry, key); });
      if (begun == keys.end()) {
        UnknownKey(entry);
        return;
      }
      // This cannot be null, as the present entry itself answers the key; and since it was not the
      // first to do so, the result is an entry before it.
      const sNoteEntry* earlier = note.Answer(*begun);
      Warn(namePos,
           Quoted(*begun) + " is given again: the entry " + Quoted(note.Text(*earlier)) + " at column " +
               std::to_string(note.Pos(earlier->nameBegin).column) +
               " answers it first, so this one is never read; remove one of them",
           Rule::NoteDuplicateKey);
      return;
    }
    // A single key spelled in full passes without a warning, letter case aside as SameName sees
    // it. An abbreviated name is reported even when it answers one key, and its value is still
    // checked below.
    if (reads.size() > 1 || !SameName(reads.front(), name)) {
      Warn(namePos,
           (name.empty() ? std::string("an entry with nothing before '='") : Quoted(name)) + " is read as " +
               QuotedList(reads) + ": an entry answers every key its name begins; write the key in full",
           Rule::NotePrefixCapture);
    }
    // The value is checked against the first key only, so an entry that answers several keys does
    // not repeat its value warnings.
    CheckValue(entry, reads.front());
  }

  void UnknownKey(const sNoteEntry& entry) {
    const SourcePos namePos = note.Pos(entry.nameBegin);
    const std::string name = note.Name(entry);
    const std::string trimmed = TrimEnd(name);
    // The name runs up to '=', blanks included, so "min_time =5" has the name "min_time " and
    // begins no key. This is tested before the other explanations because it gives the exact cure.
    if (trimmed.size() < name.size()) {
      const auto key =
          std::find_if(keys.begin(), keys.end(), [&](const std::string& key) { return SameName(key, trimmed); });
      if (key != keys.end()) {
        Warn(namePos,
             Quoted(name) + " is not " + Quoted(*key) +
                 ": the white space before '=' belongs to the name, so no script reads this entry; remove it",
             Rule::NoteSpaceBeforeEquals);
        return;
      }
    }
    if (!ScriptsReading(name).empty()) {
      return;  // another script's key: the object lacks that script, which its own rule says
    }
    // There are three kinds of advice: the scripts read no keys at all, a key is spelled much like
    // this name, or, failing both, the full list of keys.
    std::string advice = keys.empty() ? "; " + readers + " reads no design note" : DidYouMean(trimmed, keys);
    if (advice.empty()) {
      advice = "; its scripts read " + QuotedList(keys);
    }
    Warn(namePos, "no script on " + object.name.value + " reads " + Quoted(name) + advice, Rule::NoteUnknownKey);
  }

  void CheckValue(const sNoteEntry& entry, const std::string& key) {
    // CheckNumber takes the entry's name from this field when it writes out a corrected entry, so
    // it has to be set first.
    current = &entry;
    const sNoteValue value = note.Value(entry);
    const std::string text = note.ValueText(entry);
    const SourcePos pos = note.Pos(entry.valueBegin + value.start);
    if (value.isQuestVar) {
      CheckQuestVariable(value, text, pos, key);
    } else {
      CheckNumber(value, text, pos, key);
    }
  }

  void CheckQuestVariable(const sNoteValue& value, const std::string& text, SourcePos pos, const std::string& key) {
    // A '$' with no name after it reads 0, as ReadAtStart has it too. Returning here keeps an
    // empty name out of the searches below.
    if (value.questNameLength == 0) {
      Warn(pos, Quoted(text) + " names no quest variable: " + key + " reads 0; write $name of a variable in [quest]",
           Rule::NoteValueNotDecimal);
      return;
    }
    const std::string name = text.substr(1, value.questNameLength);
    // A variable missing at the start is explained by the closest fit: a step sets it later, a
    // step sets a name one edit away, or nothing sets it. Each case returns, so the value gets one
    // warning.
    if (world.QuestVar(name) == nullptr) {
      const std::vector<World::QuestSetting> settings = world.QuestSettings();
      const auto set = std::find_if(settings.begin(), settings.end(), [&](const World::QuestSetting& setting) {
        return SameName(setting.var->name.value, name);
      });
      // The note reads 0 only until that step, so the warning gives its time and makes the
      // declaration under [quest] conditional.
      if (set != settings.end()) {
        Warn(pos,
             "the level has no quest variable " + Quoted(name) + " until the step at " +
                 FormatDuration(set->step->at.value) + " sets it: " + key +
                 " reads 0 before then; add it under [quest] if it needs a value from the start",
             Rule::NoteUnknownVariable);
        return;
      }
      // A variable a step sets and no note reads, one slip of the pen away.
      const auto near = std::find_if(settings.begin(), settings.end(), [&](const World::QuestSetting& setting) {
        // All three tests have to hold. A similar name that [quest] declares or a note reads has a
        // use of its own, and is not taken for a misspelling of this one.
        return OneEditApart(setting.var->name.value, name) && world.QuestVar(setting.var->name.value) == nullptr &&
               !world.NoteReads(setting.var->name.value);
      });
      if (near != settings.end()) {
        Warn(pos,
             "neither [quest] nor a step sets the quest variable " + Quoted(name) + ": " + key +
                 " reads 0; the step at " + FormatDuration(near->step->at.value) + " sets " +
                 Quoted(near->var->name.value) + ", which no note reads: did you mean " +
                 Quoted(near->var->name.value) + "?",
             Rule::QuestVariableNearMiss);
        return;
      }
      const std::string didYouMean = DidYouMean(name, world.QuestNames());
      Warn(pos,
           "the level has no quest variable " + Quoted(name) + ": " + key + " reads 0" +
               (didYouMean.empty() ? "; add it under [quest]" : didYouMean),
           Rule::NoteUnknownVariable);
      return;
    }
    // The 1 is for the '$'. With "$gap" the name length is 3 and the text is 4 long, so nothing is
    // left over and no warning is given.
    if (text.size() > 1 + value.questNameLength) {
      Warn(pos,
           "only $" + name + " is read and " + Quoted(text.substr(1 + value.questNameLength)) + " is ignored; write $" +
               name + " alone",
           Rule::NoteValueNotDecimal);
    }
  }

  // The cases run from the value that cannot be read to the one that is read in part, and each
  // returns or is exclusive. The later ones rely on the earlier: past them, the text is not empty,
  // has digits and fits 32 bits.
  void CheckNumber(const sNoteValue& value, const std::string& text, SourcePos pos, const std::string& key) {
    // For a quoted value text[0] is the opening quote, so the search for a '$' starts after it and
    // skips blanks.
    std::size_t after = value.quoted ? 1 : 0;
    while (after < text.size() && IsSpace(text[after])) {
      ++after;
    }
    if (value.quoted && after < text.size() && text[after] == '$') {
      // The variable is cut out up to the matching quote: in '$gap' the '$' is at 1 and the
      // closing quote at 5, which leaves the 4 characters $gap. Without a closing quote the cut
      // runs to the end of the text.
      Warn(pos,
           Quoted(text) + " between quotes is not a quest variable: " + key + " reads 0; write " +
               TrimEnd(text.substr(after, text.find(text[0], after) - after)) + " without quotes",
           Rule::NoteQuotedVariable);
      return;
    }
    if (text.empty()) {
      Warn(pos, key + " has no value: it reads 0; write a whole number after '='", Rule::NoteValueNotDecimal);
      return;
    }
    if (!value.hasDigits) {
      Warn(pos, Quoted(text) + " is not a number: " + key + " reads 0; write a whole number in decimal",
           Rule::NoteValueNotDecimal);
      return;
    }
    // The number is already the clamped one, so what follows the digits is not looked at.
    if (value.clamped) {
      Warn(pos,
           Quoted(text) + " is beyond the 32-bit range: " + key + " reads " + std::to_string(value.number) +
               "; write a number from -2147483648 to 2147483647",
           Rule::NoteValueOutOfRange);
      return;
    }
    // What follows the digits, less a closing quote.
    std::string rest = TrimEnd(text.substr(value.stop - value.start));
    // A closing quote directly after the digits is no leftover: "450" in quotes leaves one quote
    // here and then nothing, so the value passes as a whole number.
    if (value.quoted && !rest.empty() && rest[0] == text[0]) {
      rest.erase(0, 1);
    }
    if (rest.empty()) {
      // Only times from 1 to 99 are questioned: 30 brings the suggestion 30000 (30 s), while 0 is
      // accepted. Negative times belong to the rules on negative delays.
      if (InMs(key) && value.number > 0 && value.number < kSmallMs) {
        const std::string n = std::to_string(value.number);
        Warn(pos, Quoted(key) + " reads " + n + ": that is " + n + " ms; did you mean " + n + "000 (" + n + " s)?",
             Rule::TimeUnit);
      }
      return;
    }
    const std::string reads = key + " reads " + std::to_string(value.number) + (InMs(key) ? " (ms)" : "");
    // What the designer meant in ms, when the text is a time with a unit or
    // (in a key of ms) a fraction of seconds.
    const std::size_t quote = value.quoted ? 1 : 0;
    // The digits and what follows them are joined again without the quotes, so that ParseDuration
    // sees the time as the designer wrote it.
    const std::string written = text.substr(quote, value.stop - value.start - quote) + rest;
    // Text that ends in a digit has no unit and is tried as seconds: "1.5" becomes "1.5s", meant
    // as 1500 ms. Text such as "5s" is tried as it stands. Keys that are not in milliseconds skip
    // this.
    const bool hasUnit = rest.back() < '0' || rest.back() > '9';
    const auto ms = InMs(key) ? ParseDuration(written + (hasUnit ? "" : "s")) : std::nullopt;
    // When no duration was parsed, meant equals the number read, which the last branch below uses
    // to choose its advice.
    const std::int64_t meant = ms.value_or(value.number);
    const std::size_t equals = rest.find('=');
    // A second '=' in the value shows that two entries ran together, so this is tested before the
    // other leftovers.
    if (equals != std::string::npos) {
      std::size_t next = 0;
      // The wrong separator is skipped up to the next name: "min_time=100, max_time=200" leaves ",
      // max_time=200", next becomes 2, and the advice is "min_time=100;max_time=200". The cast is
      // needed because isalnum is undefined for negative char values.
      while (next < rest.size() && std::isalnum(static_cast<unsigned char>(rest[next])) == 0 && rest[next] != '_') {
        ++next;
      }
      Warn(pos,
           Quoted(text) + " is not a whole number: " + reads + " and " + Quoted(rest) +
               " is ignored; entries are separated by ';': write " + note.Name(*current) + "=" +
               text.substr(quote, value.stop - value.start - quote) + ";" + rest.substr(next),
           Rule::NoteValueNotDecimal);
    } else if (rest.size() > 1 && rest[0] == '.' && rest[1] >= '0' && rest[1] <= '9') {
      Warn(pos,
           Quoted(text) + " is a fraction: " + reads + "; write a whole number" +
               (ms ? " of milliseconds, " + std::to_string(meant) + " for " + FormatDuration(meant) : ""),
           Rule::NoteValueNotDecimal);
    } else if (value.number == 0 && (rest[0] == 'x' || rest[0] == 'X')) {
      // The digits of "0x1F" end after the 0, which is why the number is 0 and the rest begins
      // with x. The advice here is 31.
      Warn(pos, Quoted(text) + " is hexadecimal, which is not read: " + reads + "; write " + DecimalOfHex(rest),
           Rule::NoteValueNotDecimal);
    } else {
      // The advice follows what was probably meant: "5s" in a key of milliseconds reads 5 and gets
      // 5000, while "450 abc" gets 450 alone.
      Warn(pos,
           Quoted(text) + " is not a whole number: " + reads + " and " + Quoted(rest) + " is ignored; write " +
               (meant != value.number ? std::to_string(meant) + ", in milliseconds"
                                      : std::to_string(value.number) + " alone"),
           Rule::NoteValueNotDecimal);
    }
  }

  // The decimal of "x1F" that a designer should write instead of "0x1F".
  static std::string DecimalOfHex(const std::string& rest) {
    // stoll throws when no hex digit follows the x or the number is too big for long long; both
    // end in the general advice.
    try {
      std::size_t used = 0;
      const long long decimal = std::stoll(rest.substr(1), &used, 16);
      // All the characters after the x have to be used and the result must fit 32 bits: "x1F"
      // gives 31, but "x1G" uses one character of two and gets the general wording.
      if (used == rest.size() - 1 && decimal <= INT_MAX) {
        return std::to_string(decimal);
      }
    } catch (const std::exception&) {
    }
    return "a decimal number";
  }

  // These are references held only while CheckNote runs, and the map of answered entries depends
  // on the note staying unchanged for that time.
  const World& world;
  const ObjectDecl& object;
  const Note& note;
  Diagnostics& diagnostics;
  std::vector<std::string> keys;        // the keys the object's scripts read, each once, in their order
  std::vector<std::string> msKeys;      // those of them that are times in milliseconds
  const sNoteEntry* current = nullptr;  // the entry whose value is checked
  std::string readers;                  // the scripts' names, "A and B"
};

}  // namespace

void CheckNote(const World& world, const ObjectDecl& object, const Note& note, const std::vector<PlacedScript>& scripts,
               Diagnostics& diagnostics) {
  // A fresh NoteRules for every call keeps the keys and script names of one object from leaking
  // into the next.
  NoteRules(world, object, note, diagnostics).Check(scripts);
}

}  // namespace sim
