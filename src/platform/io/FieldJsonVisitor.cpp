/*
 * Sets a target's fields from JSON by letting the target drive: each field it lists arrives as a
 * visit, which asks Lookup for the JSON value, checks its shape and stores it. Lookup also records
 * the field's name in the innermost frame, and ReadObject uses those names afterwards to find keys
 * that matched nothing. Nested objects push further frames, while list elements are handed over
 * through a one-shot pointer. The first Fail sets a flag that makes every later Lookup return
 * null, so the rest of the walk changes nothing and the first message survives.
 */
#include "platform/io/FieldJsonVisitor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/Transform.h"

void FieldJsonVisitor::ReadObject(const Json& object, const std::string& prefix,
                                  std::initializer_list<std::string_view> reserved,
                                  const std::function<void()>& visit) {
    // The frame must be on the stack before `visit` runs, because Lookup reads from the last
    // frame. Nested structs push and pop their own, so this one is last again when `visit`
    // returns.
    frames_.push_back({&object, prefix, {}});
    visit();
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    // Unknown keys can be judged only after the whole visit, when the name list is complete. After
    // a failure Lookup stops recording names, so valid keys would be reported as unknown.
    if (!failed_) {
        FailOnUnknownKey(frame, reserved);
    }
}

void FieldJsonVisitor::FailOnUnknownKey(const Frame& frame,
                                        std::initializer_list<std::string_view> reserved) {
    for (const auto& [key, value] : frame.object->items()) {
        const bool isReserved = std::find(reserved.begin(), reserved.end(), key) != reserved.end();
        if (isReserved || std::find(frame.fieldNames.begin(), frame.fieldNames.end(), key) !=
                              frame.fieldNames.end()) {
            continue;
        }
        std::string fix;
        const std::string near = JsonText::Closest(key, frame.fieldNames);
        if (!near.empty()) {
            fix = "did you mean \"" + near + "\"? ";
        }
        Fail(frame.prefix + JsonText::Cut(key, 60), "no such field",
             fix + "the fields are: " + JsonText::JoinNames(frame.fieldNames, 40));
        return;
    }
}

void FieldJsonVisitor::Visit(const char* key, bool& value) {
    if (const Json* j = Lookup(key)) {
        if (!j->is_boolean()) {
            return Mismatch(*j, "true or false", "write true or false");
        }
        value = j->get<bool>();
    }
}

void FieldJsonVisitor::Visit(const char* key, int& value) {
    if (const Json* j = Lookup(key)) {
        // ReadInt writes `value` only when it succeeds, so a refused number leaves the field as it
        // was.
        if (!ReadInt(*j, value)) {
            return Mismatch(*j, "a whole number", "write an integer such as 6");
        }
    }
}

void FieldJsonVisitor::Visit(const char* key, float& value) {
    if (const Json* j = Lookup(key)) {
        if (!JsonText::ToFloat(*j, value)) {
            return Mismatch(*j, "a number", "write a number such as 1.5");
        }
    }
}

void FieldJsonVisitor::Visit(const char* key, std::string& value) {
    if (const Json* j = Lookup(key)) {
        if (!j->is_string()) {
            return Mismatch(*j, "text", "write the text in double quotes");
        }
        value = j->get<std::string>();
    }
}

void FieldJsonVisitor::Visit(const char* key, glm::quat& value) {
    glm::vec3 degrees(0.0f);
    if (const Json* j = Lookup(key)) {
        if (!ReadNumbers(*j, &degrees.x, 3)) {
            return Mismatch(*j, "Euler angles",
                            "write degrees [x, y, z], applied z, then x, then y");
        }
        value = Transform::EulerToQuat(degrees);
    }
}

void FieldJsonVisitor::Visit(const char* key, Color& value) {
    if (const Json* j = Lookup(key)) {
        // Alpha starts at 1, so [1, 0, 0] gives an opaque red; a fourth number replaces it.
        float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const bool shaped =
            j->is_array() && (j->size() == 3 || j->size() == 4) && ReadNumbers(*j, rgba, j->size());
        if (!shaped) {
            return Mismatch(*j, "a colour", "write [r, g, b, a] with each value from 0 to 1");
        }
        // The channels are checked before the field is assigned: [255, 128, 0] fails at 255 and
        // the old colour stays.
        for (float channel : rgba) {
            if (channel < 0.0f || channel > 1.0f) {
                return Fail(Name(),
                            "has a colour value outside 0..1 (" + JsonText::Describe(*j) + ")",
                            "colours are 0..1; divide 0-255 values by 255");
            }
        }
        value = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void FieldJsonVisitor::VisitEnum(const char* key, int& value, const EnumInfo& info) {
    if (const Json* j = Lookup(key)) {
        int found = 0;
        if (!j->is_string() || !info.ValueOf(j->get<std::string>(), found)) {
            return Fail(Name(),
                        "expected a " + info.TypeName() + " name, found " + JsonText::Describe(*j),
                        "write one of: " + info.AllNames());
        }
        value = found;
    }
}

void FieldJsonVisitor::VisitList(const char* key, ListSlot& list) {
    const Json* j = Lookup(key);
    if (j == nullptr) {
        return;
    }
    if (!j->is_array()) {
        return Mismatch(*j, "a list", "write the values in [ ]");
    }
    // Copied, since visiting an element overwrites the name that Name() returns.
    const std::string name = Name();
    // A list is replaced as a whole: elements start from their defaults.
    list.Resize(0);
    list.Resize(j->size());
    for (size_t i = 0; i < j->size() && !failed_; ++i) {
        // A null key in the element's visit makes Lookup hand out this pointer and name, so both
        // are set just before each element. Element 2 of "stages" is reported as "stages[2]".
        element_ = &(*j)[i];
        elementName_ = name + "[" + std::to_string(i) + "]";
        list.VisitElement(i, *this);
    }
}

void FieldJsonVisitor::VisitStruct(const char* key, StructSlot& fields) {
    const Json* j = Lookup(key);
    if (j == nullptr) {
        return;
    }
    if (!j->is_object()) {
        return Mismatch(*j, "an object of fields", "write the fields in { }");
    }
    // The prefix carries the path down: a field "speed" inside "stages[2]" is reported as
    // "stages[2].speed". No keys are reserved in nested objects, so each one must name a field.
    ReadObject(*j, Name() + ".", {}, [&] { fields.VisitFields(*this); });
}

void FieldJsonVisitor::VisitRange(const char* key, const double* values, size_t count,
                                  const FieldRange& range) {
    // Only what this file sets is judged here; a template's own values were judged when it
    // was read.
    if (failed_ || foundKey_ != key) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused too.
        if (!(values[i] >= range.min && values[i] <= range.max)) {
            const std::string low = NumberText(range.min);
            const std::string high = NumberText(range.max);
            return Fail(
                Name(),
                "is " + NumberText(values[i]) + ", outside its range " + low + " to " + high,
                "write a value from " + low + " to " + high);
        }
    }
}

const Json* FieldJsonVisitor::Lookup(const char* key) {
    // Cleared first, so that a field the file leaves out is not range-checked on the strength of
    // an earlier one.
    foundKey_ = nullptr;
    if (failed_) {
        return nullptr;
    }
    // A list element has no key of its own. The pointer is cleared as it is taken, so it serves
    // one visit only.
    if (key == nullptr) {
        const Json* element = element_;
        element_ = nullptr;
        name_ = elementName_;
        return element;
    }
    Frame& frame = frames_.back();
    // Recorded even when the file lacks the key, because the list of valid fields in the
    // unknown-key message is built from these names.
    frame.fieldNames.emplace_back(key);
    const auto it = frame.object->find(key);
    if (it == frame.object->end()) {
        return nullptr;
    }
    name_ = frame.prefix + key;
    foundKey_ = key;
    return &*it;
}

// A whole number as such (2147483647), anything else as the float it was read into, in the
// fewest digits that read back as it (0.0001, 3e+38).
std::string FieldJsonVisitor::NumberText(double number) {
    // The size limit keeps the cast to int64_t in range; larger whole numbers take the float route
    // below.
    if (number == std::floor(number) && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<int64_t>(number));
    }
    const float value = static_cast<float>(number);
    char text[32];
    // Tries one digit, then two, and so on until the text parses back to the same float: 0.25
    // becomes "0.2" at one digit, which differs, then "0.25", which matches. Nine digits are
    // enough for any float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

bool FieldJsonVisitor::ReadInt(const Json& j, int& value) {
    if (j.is_number_integer()) {
        const auto wide =
            j.is_number_unsigned()
                ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                : j.get<int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            return false;
        }
        value = static_cast<int>(wide);
        return true;
    }
    if (j.is_number_float()) {
        const double number = j.get<double>();
        // A number written with a fraction part is accepted when it is whole: 6.0 reads as 6, 6.5
        // is refused.
        if (number != std::floor(number) || std::fabs(number) > 2147483647.0) {
            return false;
        }
        value = static_cast<int>(number);
        return true;
    }
    return false;
}

bool FieldJsonVisitor::ReadNumbers(const Json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!JsonText::ToFloat(j[i], out[i])) {
            return false;
        }
    }
    return true;
}

void FieldJsonVisitor::ReadVector(const char* key, float* out, size_t count) {
    if (const Json* j = Lookup(key)) {
        // Read into a local array first, because ReadNumbers may fill some entries before it meets
        // a bad one; the target changes only when all `count` numbers are good. Its four entries
        // are the limit for `count`.
        float values[4] = {};
        if (!ReadNumbers(*j, values, count)) {
            const std::string example = count == 2   ? "[0, 1]"
                                        : count == 3 ? "[0, 1, 0]"
                                                     : "[0, 1, 0, 1]";
            return Mismatch(
                *j, "a " + std::to_string(count) + "-vector",
                "write an array of " + std::to_string(count) + " numbers such as " + example);
        }
        std::copy(values, values + count, out);
    }
}

void FieldJsonVisitor::Mismatch(const Json& found, const std::string& expected,
                                const std::string& fix) {
    Fail(Name(), "expected " + expected + ", found " + JsonText::Describe(found), fix);
}

void FieldJsonVisitor::Fail(const std::string& field, const std::string& problem,
                            const std::string& fix) {
    // Keeps the first problem; later calls must not overwrite its message.
    if (failed_) {
        return;
    }
    failed_ = true;
    error_ = "field \"" + field + "\": " + problem + (fix.empty() ? "" : " (" + fix + ")");
}
