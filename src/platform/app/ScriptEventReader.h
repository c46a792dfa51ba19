#pragma once
// Reads one event of an input script from its JSON object, checking each field as it goes, so
// the first fault is told with what would mend it. InputScript::Parse makes one per event.
#include <initializer_list>
#include <string>

#include "platform/app/ScriptEvent.h"
#include "platform/io/JsonText.h"

class ScriptEventReader {
  public:
    // Reads `entry` into `event`, telling faults in `problem`. All three must outlive the reader.
    ScriptEventReader(const Json& entry, ScriptEvent& event, std::string& problem)
        : entry_(entry), event_(event), problem_(problem) {}

    // False with `problem` set (without the event's name) on the first fault; `event` may be
    // half read then.
    bool Read();

  private:
    bool Fail(std::string problem);
    const Json* Member(const char* key) const;
    bool ReadFrame();
    bool ReadType();
    // The event holds no key but `allowed`.
    bool OnlyKeys(std::initializer_list<const char*> allowed);
    bool ReadFraction(const char* key, float& out);
    bool ReadPosition();
    bool ReadTouch();
    bool ReadTouchPhase();
    bool ReadKey();
    bool ReadKeyPhase();

    const Json& entry_;
    ScriptEvent& event_;
    std::string& problem_;
};
