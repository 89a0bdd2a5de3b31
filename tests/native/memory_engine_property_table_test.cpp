// The engine's property table: names match with letter case aside, and a
// removal leaves every other property where a lookup finds it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "memory_engine/property_table.h"

namespace {

using memory_engine::PropertyTable;
using memory_engine::Value;

TEST(PropertyTableTest, NamesMatchAsCaseFoldedTexts) {
  struct Case {
    const char* stored;
    const char* lookedUp;
    ObjectId lookedUpOn;
    bool found;
  };
  const Case cases[] = {
      {"Locked", "Locked", 7, true},
      {"Locked", "LOCKED", 7, true},
      {"DesignNote", "designnote", 7, true},
      {"Locked", "Locked", 8, false},
      {"Locked", "Lock", 7, false},
      {"Locked", "Lockedx", 7, false},
      {"", "", 7, true},
      {"", "Locked", 7, false},
  };
  for (const Case& c : cases) {
    PropertyTable table;
    table.Set(7, c.stored, 5);
    const Value* value = table.Find(c.lookedUpOn, c.lookedUp);
    EXPECT_EQ(c.found, value != nullptr) << c.stored << " / " << c.lookedUp;
    if (value != nullptr) {
      EXPECT_EQ(Value{5}, *value);
    }
  }
}

TEST(PropertyTableTest, SettingAgainInAnotherCaseReplacesTheOneValue) {
  PropertyTable table;
  table.Set(3, "Locked", 1);
  table.Set(3, "LOCKED", 0);
  ASSERT_NE(nullptr, table.Find(3, "locked"));
  EXPECT_EQ(Value{0}, *table.Find(3, "locked"));
  table.Remove(3, "lOcKeD");
  EXPECT_EQ(nullptr, table.Find(3, "Locked"));
}

// Many objects sharing few names make long runs of neighbouring slots; every
// third removal, in a case of its own, must leave the rest of each run found.
TEST(PropertyTableTest, RemovalsLeaveEveryOtherPropertyFound) {
  const char* const names[] = {"Locked", "DesignNote", "Hue", "Script Timing"};
  const char* const otherCase[] = {"LOCKED", "designnote", "HUE", "script timing"};
  PropertyTable table;
  std::map<std::pair<ObjectId, int>, std::int32_t> expected;
  for (ObjectId object = -50; object < 1500; ++object) {
    for (int name = 0; name < 4; ++name) {
      const std::int32_t value = object * 4 + name;
      table.Set(object, names[name], value);
      expected[{object, name}] = value;
    }
  }
  int step = 0;
  for (auto at = expected.begin(); at != expected.end(); ++step) {
    if (step % 3 == 0) {
      table.Remove(at->first.first, otherCase[at->first.second]);
      at = expected.erase(at);
    } else {
      ++at;
    }
  }
  for (ObjectId object = -50; object < 1500; ++object) {
    for (int name = 0; name < 4; ++name) {
      const auto kept = expected.find({object, name});
      const Value* value = table.Find(object, names[name]);
      if (kept == expected.end()) {
        EXPECT_EQ(nullptr, value) << object << ' ' << names[name];
      } else {
        ASSERT_NE(nullptr, value) << object << ' ' << names[name];
        EXPECT_EQ(Value{kept->second}, *value);
      }
    }
  }
}

}  // namespace
