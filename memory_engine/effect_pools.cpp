/*
 * Packs each effect into 32-bit words and unpacks it again. Add sends an effect's fields to a
 * Writer and Read sends a blank effect's fields to a Reader, both through the same Fields
 * overload, so the order of writing is the order of reading. The words do not hold the effect's
 * kind, so Read must be given the kind that was added. A delivery has a reserved first word, which
 * Answer later points at the answers and reply it appends.
 */
#include "memory_engine/effect_pools.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "memory_engine/alternative_index.h"

namespace memory_engine {

namespace {

// Words that stand for what takes no pool entry.
constexpr std::int32_t kEmptyText = -1;
// Must be negative, to stay apart from text numbers, and unequal to kEmptyText, so that an absent
// text and an empty one come back as different.
constexpr std::int32_t kNoText = -2;      // an optional text that is absent
constexpr std::int32_t kNoValue = -1;     // an optional value that is absent
constexpr std::int32_t kUnanswered = -1;  // a delivery with no answers and no reply (yet)

// The fields each kind of effect keeps, in the order they are written and
// read; T is the kind, const when written. A delivery's answers and reply
// come when it ends, so they are kept apart (EffectPools::Answer).
template <class T, class Kind>
using IfKind = std::enable_if_t<std::is_base_of_v<Kind, std::remove_const_t<T>>, int>;

// A field left out of these lists is not stored, and a rebuilt effect has its default there.
template <class T, class Visit, IfKind<T, MessageDelivered> = 0>
void Fields(T& m, Visit& visit) {
  visit(m.sender, m.receiver, m.name, m.time, m.data1, m.data2, m.data3, m.starting, m.timerName, m.event, m.container,
        m.queriedName);
}
// Serves both LinkCreated and LinkDestroyed, which derive from LinkEffect and add no fields; the
// entry's kind tells them apart on reading.
template <class T, class Visit, IfKind<T, LinkEffect> = 0>
void Fields(T& link, Visit& visit) {
  visit(link.id, link.flavor, link.source, link.dest, link.data);
}
template <class T, class Visit, IfKind<T, PropertyChanged> = 0>
void Fields(T& change, Visit& visit) {
  visit(change.object, change.property, change.value);
}
template <class T, class Visit, IfKind<T, MetapropertyChanged> = 0>
void Fields(T& change, Visit& visit) {
  visit(change.object, change.metaproperty, change.attached);
}
template <class T, class Visit, IfKind<T, DoorStateChanged> = 0>
void Fields(T& change, Visit& visit) {
  visit(change.door, change.state);
}
template <class T, class Visit, IfKind<T, TimerScheduled> = 0>
void Fields(T& timer, Visit& visit) {
  visit(timer.handle, timer.receiver, timer.name, timer.delay, timer.repeating, timer.data);
}
template <class T, class Visit, IfKind<T, TimerCancelled> = 0>
void Fields(T& timer, Visit& visit) {
  visit(timer.handle, timer.receiver, timer.name);
}
template <class T, class Visit, IfKind<T, SchemaSoundStarted> = 0>
void Fields(T& sound, Visit& visit) {
  visit(sound.object, sound.schema, sound.arg);
}
template <class T, class Visit, IfKind<T, TaggedSoundStarted> = 0>
void Fields(T& sound, Visit& visit) {
  visit(sound.object, sound.tags, sound.source, sound.args);
}
template <class T, class Visit, IfKind<T, SoundsStopped> = 0>
void Fields(T& sound, Visit& visit) {
  visit(sound.object, sound.schemaName, sound.arg);
}
template <class T, class Visit, IfKind<T, CameraCalled> = 0>
void Fields(T& camera, Visit& visit) {
  visit(camera.operation, camera.object, camera.flashInForce);
}
template <class T, class Visit, IfKind<T, FlashShown> = 0>
void Fields(T& flash, Visit& visit) {
  visit(flash.object);
}
template <class T, class Visit, IfKind<T, ParticlesSet> = 0>
void Fields(T& particles, Visit& visit) {
  visit(particles.group, particles.on);
}
template <class T, class Visit, IfKind<T, DebugPrinted> = 0>
void Fields(T& debug, Visit& visit) {
  visit(debug.line, debug.parts);
}

// Copies the bits instead of converting the number, so that fractions survive: 1.5f becomes the
// word 0x3FC00000, and FloatOf turns it back into 1.5f.
std::int32_t WordOf(float f) {
  std::int32_t word = 0;
  std::memcpy(&word, &f, sizeof word);
  return word;
}

float FloatOf(std::int32_t word) {
  float f = 0;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

class Writer {
public:
  Writer(std::vector<std::int32_t>& words, std::string& texts, std::vector<std::uint32_t>& textEnds)
      : words(words), texts(texts), textEnds(textEnds) {}

  template <class... Field>
  void operator()(const Field&... fields) {
    (Put(fields), ...);
  }

private:
  void Put(std::int32_t word) { words.push_back(word); }
  void Put(bool flag) { Put(static_cast<std::int32_t>(flag ? 1 : 0)); }
  void Put(CameraOperation operation) { Put(static_cast<std::int32_t>(operation)); }
  // A text that is not empty is stored as its number in textEnds. With empty pools, "ab" and then
  // "cde" give texts "abcde", textEnds 2 and 5, and the words 0 and 1.
  void Put(const std::string& text) {
    if (text.empty()) {
      Put(kEmptyText);
      return;
    }
    texts.append(text);
    textEnds.push_back(static_cast<std::uint32_t>(texts.size()));
    Put(static_cast<std::int32_t>(textEnds.size() - 1));
  }
  // A text that is present but empty goes through the string overload as kEmptyText, so it does
  // not read back as absent.
  void Put(const std::optional<std::string>& text) {
    if (text) {
      Put(*text);
    } else {
      Put(kNoText);
    }
  }
  // Its alternative's index, then what that alternative holds.
  void Put(const Value& value) {
    Put(static_cast<std::int32_t>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      Put(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      Put(WordOf(*f));
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      Put(*text);
    } else if (const auto* v = std::get_if<Vector3>(&value)) {
      (*this)(WordOf(v->x), WordOf(v->y), WordOf(v->z));
    }
  }
  void Put(const std::optional<Value>& value) {
    if (value) {
      Put(*value);
    } else {
      Put(kNoValue);
    }
  }
  void Put(const std::vector<std::int32_t>& list) {
    // The count goes first because the Reader has no other way to know where the list ends: 7 and
    // 9 are stored as 2, 7, 9.
    Put(static_cast<std::int32_t>(list.size()));
    for (const std::int32_t item : list) {
      Put(item);
    }
  }
  // No count is written, since N is part of the type and the Reader's overload reads the same N
  // items.
  template <class Item, std::size_t N>
  void Put(const std::array<Item, N>& items) {
    for (const Item& item : items) {
      Put(item);
    }
  }

  std::vector<std::int32_t>& words;
  std::string& texts;
  std::vector<std::uint32_t>& textEnds;
};

class Reader {
public:
  Reader(const std::vector<std::int32_t>& words, const std::string& texts, const std::vector<std::uint32_t>& textEnds,
         std::uint32_t at)
      : words(words), texts(texts), textEnds(textEnds), at(at) {}

  template <class... Field>
  void operator()(Field&... fields) {
    (Get(fields), ...);
  }

private:
  // Moves past the word it returns, so each Get must take exactly as many words as the matching
  // Put wrote; one too few or too many shifts the fields after it.
  std::int32_t Next() { return words[at++]; }
  void Get(std::int32_t& word) { word = Next(); }
  void Get(bool& flag) { flag = Next() != 0; }
  void Get(CameraOperation& operation) { operation = static_cast<CameraOperation>(Next()); }
  std::string TextOf(std::int32_t word) const {
    if (word < 0) {
      return {};
    }
    const auto index = static_cast<std::size_t>(word);
    // The previous text's end is this one's start: number 1 with ends 2 and 5 gives start 2 and
    // length 3.
    const std::uint32_t start = index == 0 ? 0 : textEnds[index - 1];
    return texts.substr(start, textEnds[index] - start);
  }
  void Get(std::string& text) { text = TextOf(Next()); }
  void Get(std::optional<std::string>& text) {
    const std::int32_t word = Next();
    text = word == kNoText ? std::nullopt : std::optional<std::string>(TextOf(word));
  }
  // Takes the kind as an argument because the optional overload has already read that word to
  // compare it with kNoValue.
  void ValueOfKind(std::int32_t kind, Value& value) {
    switch (static_cast<std::size_t>(kind)) {
      case kAlternativeIndex<std::int32_t, Value>:
        value = Next();
        break;
      case kAlternativeIndex<float, Value>:
        value = FloatOf(Next());
        break;
      case kAlternativeIndex<std::string, Value>:
        value = TextOf(Next());
        break;
      case kAlternativeIndex<Vector3, Value>: {
        Vector3 v;
        v.x = FloatOf(Next());
        v.y = FloatOf(Next());
        v.z = FloatOf(Next());
        value = v;
        break;
      }
      default:
        value = std::monostate{};
    }
  }
  void Get(Value& value) { ValueOfKind(Next(), value); }
  void Get(std::optional<Value>& value) {
    const std::int32_t kind = Next();
    if (kind == kNoValue) {
      value.reset();
      return;
    }
    value.emplace();
    ValueOfKind(kind, *value);
  }
  void Get(std::vector<std::int32_t>& list) {
    list.resize(static_cast<std::size_t>(Next()));
    for (std::int32_t& item : list) {
      item = Next();
    }
  }
  template <class Item, std::size_t N>
  void Get(std::array<Item, N>& items) {
    for (Item& item : items) {
      Get(item);
    }
  }

  const std::vector<std::int32_t>& words;
  const std::string& texts;
  const std::vector<std::uint32_t>& textEnds;
  std::uint32_t at;
};

template <class Kind>
Effect ReadKind(Reader& reader) {
  Kind kind{};
  Fields(kind, reader);
  return kind;
}

using KindReader = Effect (*)(Reader& reader);

template <std::size_t... Kinds>
constexpr std::array<KindReader, sizeof...(Kinds)> KindReaders(std::index_sequence<Kinds...> /*kinds*/) {
  return {&ReadKind<std::variant_alternative_t<Kinds, Effect>>...};
}

// Turns a kind known at run time into the right ReadKind. Deliveries have a slot too, so that
// positions match Effect, though Read handles them itself because of their extra first word.
constexpr auto kKindReaders = KindReaders(std::make_index_sequence<std::variant_size_v<Effect>>{});
constexpr std::size_t kDelivery = kAlternativeIndex<MessageDelivered, Effect>;

}  // namespace

std::uint32_t EffectPools::Add(const Effect& effect) {
  const auto at = static_cast<std::uint32_t>(words.size());
  Writer writer(words, texts, textEnds);
  const auto* delivery = std::get_if<MessageDelivered>(&effect);
  if (delivery != nullptr) {
    // Reserved ahead of the fields so that Answer finds it at the position Add returns, however
    // many words the fields take.
    words.push_back(kUnanswered);
  }
  std::visit([&writer](const auto& kind) { Fields(kind, writer); }, effect);
  if (delivery != nullptr && (!delivery->answers.empty() || delivery->reply.index() != 0)) {
    Answer(at, delivery->answers, delivery->reply);
  }
  return at;
}

// A delivery's first word leads to its answers and reply.
void EffectPools::Answer(std::uint32_t at, const std::vector<std::int32_t>& answers, const Value& reply) {
  // The size is read before anything is appended, so it is where the answers will start: with 40
  // words in the pool, the first word becomes 40 and the count of answers lands there. A second
  // call appends a new block and points the word at that one.
  words[at] = static_cast<std::int32_t>(words.size());
  Writer(words, texts, textEnds)(answers, reply);
}

Effect EffectPools::Read(std::size_t kind, std::uint32_t at) const {
  if (kind != kDelivery) {
    Reader reader(words, texts, textEnds, at);
    return kKindReaders.at(kind)(reader);
  }
  Reader reader(words, texts, textEnds, at + 1);
  MessageDelivered delivery;
  Fields(delivery, reader);
  if (words[at] != kUnanswered) {
    // A second Reader is needed, as other effects may have been logged between the delivery's
    // fields and its answers.
    Reader(words, texts, textEnds, static_cast<std::uint32_t>(words[at]))(delivery.answers, delivery.reply);
  }
  return delivery;
}

// Positions that Add returned mean nothing after this. The three go together, since words hold
// text numbers for textEnds, and those are offsets into texts.
void EffectPools::Clear() {
  words.clear();
  texts.clear();
  textEnds.clear();
}

}  // namespace memory_engine
