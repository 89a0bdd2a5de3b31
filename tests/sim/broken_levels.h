// Faults in a level file, each the smallest level that shows it with the one
// line the reader gives on it as "broken.toml": the reader's test reads each,
// and the documents' examples of such lines are among them.
#pragma once

#include <ostream>
#include <vector>

namespace sim_test {

// Table-driven cases for the level reader's error reporting: a case is a label, a small level text
// and the diagnostic that text must produce. The three members are plain pointers to C strings, so
// a case is filled by position in the order label, level, diagnostic; as they share one type,
// swapping two still compiles and only shows when the case is used. The table below holds the
// cases, and the stream operator reduces a case to its label when it is printed. The pointers own
// nothing: the table's strings are literals, which live as long as the program, so copying a case
// is cheap and leaves nothing to free.
struct BrokenLevel {
  // Label for people, not input to the reader: it is the part of a case that the stream operator
  // prints. The labels in the table differ from one another, and a new one should too, or a
  // failure that shows just the label could not be traced to its entry.
  const char* fault;
  // Level text as it would stand in the file, with \n ending its lines. The position in the
  // expected diagnostic counts from 1 in this unescaped text, so \" is one column and not two. For
  // example, in name = "Lever without its closing quote the opening quote is column 8 and the r
  // column 13, so the expected 2:14 is the place just after the text, where the quote is missing.
  // Adding a line or a space ahead of the fault moves the position and means changing the
  // diagnostic as well.
  const char* toml;
  // Written as file name, line, column, "error:" and the message, with no newline at the end. The
  // position is that of the offending part, which need not be the start of its line: for rate =
  // ["30%", "x"] it is 6:16, the quote that opens "x", while a range given the wrong way round is
  // reported at 6:8, its opening bracket. A fault of a whole table, such as a step without an
  // action, points at the table's header.
  const char* diagnostic;  // the one line expected
};

// Prints the label alone, as the level and the diagnostic span several lines or are long. It
// stands in the namespace of the struct so that argument-dependent lookup finds it from other
// code, GoogleTest's value printer included; without it that printer falls back to dumping the
// bytes of the struct, which here are just pointers. It is inline because a header may be included
// by more than one source file.
inline std::ostream& operator<<(std::ostream& out, const BrokenLevel& c) { return out << c.fault; }

// Being inline, the table is one object however many source files include it. Long strings are
// split into adjacent literals that the compiler joins with nothing between them, so the space at
// a break must be kept inside the quotes. Some entries come in pairs that mark a boundary: "sed"
// is near enough to "seed" for a suggestion while "colour" is told to be removed, and "opening" is
// refused as a starting door state though an expected state may be it. Others fix what a
// diagnostic leaves out: the link without "to" comes from an undeclared "A", yet only the missing
// key is expected.
inline const std::vector<BrokenLevel> kBrokenLevels = {
    BrokenLevel{"table header one bracket short", "[[object]\nname = \"Lever\"\n",
                "broken.toml:1:10: error: this table header is not written as [[object]]; tables of a level are "
                "headed [[name]], two brackets on each side"},
    BrokenLevel{"table header one bracket too many", "[object]]\nname = \"Lever\"\n",
                "broken.toml:1:9: error: this table header is not written as [[object]]; tables of a level are "
                "headed [[name]], two brackets on each side"},
    BrokenLevel{"text without its closing quote", "[[object]]\nname = \"Lever\nscripts = []\n",
                "broken.toml:2:14: error: this text has no closing quote; end it with \" on the same line"},
    BrokenLevel{"key without '='", "[[object]]\nname \"Lever\"\n",
                "broken.toml:2:6: error: \"name\" has no '=' before its value; write name = \"Lever\""},
    BrokenLevel{"key with ':' for '='", "[[object]]\nname: \"Lever\"\n",
                "broken.toml:2:5: error: \"name\" has no '=' before its value; write name = \"Lever\""},
    BrokenLevel{"key given twice", "[[object]]\nname = \"Lever\"\nnote = \"\"\nname = \"Bell\"\n",
                "broken.toml:4:8: error: \"name\" is given twice in this table, first at line 2; keep one of them"},
    BrokenLevel{"time without quotes", "[[object]]\nname = \"Door\"\n[[step]]\nat = 1s\nopen = \"Door\"\n",
                "broken.toml:4:7: error: the value of \"at\" is no text, number or list; texts and times go in "
                "quotes: write at = \"1s\""},
    BrokenLevel{"the designer's word for a key", "[[object]]\nname = \"Lever\"\ndesignnote = \"repeat=1\"\n",
                "broken.toml:3:1: error: unknown key \"designnote\" in [[object]]; did you mean \"note\"?"},
    BrokenLevel{"unknown key with a near one", "[[object]]\nname = \"Lever\"\nscritps = [\"TrapRandomTimer\"]\n",
                "broken.toml:3:1: error: unknown key \"scritps\" in [[object]]; did you mean \"scripts\"?"},
    BrokenLevel{"unknown key with none near", "sed = 7\n",
                "broken.toml:1:1: error: unknown key \"sed\" in the level; did you mean \"seed\"?"},
    BrokenLevel{"unknown key far from every known one", "colour = \"red\"\n",
                "broken.toml:1:1: error: unknown key \"colour\" in the level; remove it"},
    BrokenLevel{"unknown object",
                "[[object]]\nname = \"Lever\"\n[[link]]\nflavor = \"ControlDevice\"\n"
                "from = \"Lever\"\nto = \"VaultDor\"\n[[object]]\nname = \"VaultDoor\"\n",
                "broken.toml:6:6: error: \"to\" names no object \"VaultDor\"; did you mean \"VaultDoor\"?"},
    BrokenLevel{"unknown script", "[[object]]\nname = \"Timer\"\nscripts = [\"TrapRandomTimre\"]\n",
                "broken.toml:3:12: error: no script is called \"TrapRandomTimre\"; did you mean "
                "\"TrapRandomTimer\"?; `tolvane-sim scripts` lists the ten scripts"},
    BrokenLevel{"duplicate object", "[[object]]\nname = \"Lever\"\n[[object]]\nname = \"lever\"\n",
                "broken.toml:4:8: error: object \"lever\" is already defined as one at line 2; give it another "
                "name"},
    BrokenLevel{"step without action", "[[step]]\nat = \"1s\"\n",
                "broken.toml:1:1: error: this step has nothing to do; give it one of: sim, send, take, drop, "
                "put, lock, unlock, open, close, slay, destroy, quest, save_reload"},
    BrokenLevel{"step with two actions",
                "[[object]]\nname = \"Door\"\n[[step]]\nat = \"1s\"\nopen = \"Door\"\nclose = \"Door\"\n",
                "broken.toml:6:1: error: this step has two actions, \"open\" and \"close\"; split it into two "
                "steps"},
    BrokenLevel{"bad time", "[[object]]\nname = \"Door\"\n[[step]]\nat = \"1.5 sec\"\nopen = \"Door\"\n",
                "broken.toml:4:6: error: \"at\" is not a time: \"1.5 sec\"; write e.g. \"250ms\", \"1.5s\", "
                "\"2min\" or a whole number of ms"},
    BrokenLevel{"negative time", "[[object]]\nname = \"Door\"\n[[step]]\nat = -5\nopen = \"Door\"\n",
                "broken.toml:4:6: error: \"at\" is not a time of 0 or more that the engine's clock can reach; "
                "write e.g. \"250ms\", \"1.5s\", \"2min\" or a whole number of ms"},
    BrokenLevel{"value of the wrong type", "[[object]]\nname = \"Chest\"\nlocked = \"yes\"\n",
                "broken.toml:3:10: error: \"locked\" must be true or false, not a text"},
    BrokenLevel{"integer beyond 32 bits", "[quest]\nbig = 3000000000\n",
                "broken.toml:2:7: error: \"big\" is beyond the 32-bit integers the engine carries"},
    BrokenLevel{"missing required key", "[[link]]\nflavor = \"ControlDevice\"\nfrom = \"A\"\n",
                "broken.toml:1:1: error: [[link]] needs a \"to\""},
    BrokenLevel{"expectation without a kind", "[[expect]]\nat = \"1s\"\n",
                "broken.toml:1:1: error: this expectation has nothing to do; give it one of: message, debug, effect, "
                "door, locked, link, contains, property, metaproperty, stored"},
    BrokenLevel{"window that ends before it starts",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\n"
                "within = [\"2s\", \"1s\"]\n",
                "broken.toml:6:10: error: \"within\" ends before it starts; write the earlier time first"},
    BrokenLevel{"link ends on another effect",
                "[[object]]\nname = \"Door\"\n[[expect]]\neffect = \"sound\"\nfrom = \"Door\"\n",
                "broken.toml:5:1: error: \"from\" and \"to\" are the ends of a link: they go with effect = "
                "\"link_created\" or \"link_destroyed\"; for sound give \"object\""},
    BrokenLevel{"negative count",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\ncount = -1\n",
                "broken.toml:6:9: error: \"count\" must be a whole number of 0 or more, or a range of them, e.g. "
                "count = 10 or count = [1, 3]"},
    BrokenLevel{"count range the wrong way round",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\ncount = [3, 1]\n",
                "broken.toml:6:9: error: \"count\" ends below where it starts; write the smaller count first"},
    BrokenLevel{"rate above 100%",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = \"140%\"\n",
                "broken.toml:6:8: error: \"rate\" is not a share from 0% to 100%: \"140%\"; write a percentage, "
                "\"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]"},
    BrokenLevel{"rate as words",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = \"forty\"\n",
                "broken.toml:6:8: error: \"rate\" is not a share from 0% to 100%: \"forty\"; write a percentage, "
                "\"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]"},
    BrokenLevel{"rate as a whole number of percent",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = 40\n",
                "broken.toml:6:8: error: \"rate\" as a number is a fraction from 0 to 1; write 0.4 for 40%, or the "
                "percentage in quotes, \"40%\""},
    BrokenLevel{
        "rate range the wrong way round",
        "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = [\"43%\", \"37%\"]\n",
        "broken.toml:6:8: error: \"rate\" ends below where it starts; write the smaller share first"},
    BrokenLevel{
        "rate range with a bad end",
        "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = [\"30%\", \"x\"]\n",
        "broken.toml:6:16: error: \"rate\" is not a share from 0% to 100%: \"x\"; write a percentage, "
        "\"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]"},
    BrokenLevel{"rate of three shares",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = [\"30%\", "
                "\"35%\", \"40%\"]\n",
                "broken.toml:6:8: error: \"rate\" must be one share or a pair of them; write a percentage, "
                "\"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]"},
    BrokenLevel{"rate of the wrong type",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\nrate = true\n",
                "broken.toml:6:8: error: \"rate\" must be a share, not true or false; write a percentage, "
                "\"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]"},
    BrokenLevel{"count with never",
                "[[object]]\nname = \"Door\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Door\"\ncount = 2\n"
                "never = true\n",
                "broken.toml:6:1: error: give \"count\" or \"never\", not both; never is count = 0"},
    BrokenLevel{"take without a player", "[[object]]\nname = \"Sword\"\n[[step]]\nat = 0\ntake = \"Sword\"\n",
                "broken.toml:3:1: error: \"take\" gives the item to the object named \"Player\", and the level "
                "has none; add [[object]] name = \"Player\""},
    BrokenLevel{"positive archetype id", "[[archetype]]\nname = \"Sword\"\nid = 59\n",
                "broken.toml:3:6: error: archetype ids are negative; write e.g. id = -59"},
    BrokenLevel{"archetype id used twice",
                "[[archetype]]\nname = \"A\"\nid = -5\n[[archetype]]\nname = \"B\"\nid = -5\n",
                "broken.toml:6:6: error: archetype id -5 is already used at line 3"},
    BrokenLevel{"archetype loop", "[[archetype]]\nname = \"A\"\nparent = \"A\"\n",
                "broken.toml:3:10: error: archetype \"A\" descends from itself; break the loop of parents"},
    BrokenLevel{"door state that does not exist", "[[object]]\nname = \"Door\"\ndoor = \"ajar\"\n",
                "broken.toml:3:8: error: \"door\" is \"closed\" or \"open\", not \"ajar\""},
    BrokenLevel{"door that starts moving", "[[object]]\nname = \"Door\"\ndoor = \"opening\"\n",
                "broken.toml:3:8: error: \"door\" is \"closed\" or \"open\", not \"opening\""},
    BrokenLevel{"expected door state that does not exist",
                "[[object]]\nname = \"Door\"\n[[expect]]\ndoor = \"Door\"\nstate = \"ajar\"\n",
                "broken.toml:5:9: error: \"state\" is one of \"closed\", \"open\", \"closing\", \"opening\""},
    BrokenLevel{"locked check naming no text", "[[expect]]\nlocked = 5\n",
                "broken.toml:2:10: error: \"locked\" must be a text in quotes, not an integer"},
    BrokenLevel{"syntax error at the end of the file", "a = [\n",
                "broken.toml:1:6: error: this list is not closed; end it with ]"}};

}  // namespace sim_test
