#pragma once
// Builds a JSON document from the parser's events for JsonText::Parse, in time linear in the
// text. nlohmann's own callback parser rescans the enclosing array after every object and the
// ordered object type finds keys by walking them, so both grow with the square of the size; here
// every value is appended once and keys given twice are caught with one hash set per open object.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/io/JsonText.h"

class JsonDomBuilder {
  public:
    using Number = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;

    // Fills `root`, which must outlive the builder; with REFUSE a key given twice stops the parse.
    JsonDomBuilder(Json& root, JsonText::Duplicates duplicates);

    // The parser's events (nlohmann's SAX interface): each returns false to stop the parse.
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Number value) { return Add(value); }
    bool number_unsigned(Unsigned value) { return Add(value); }
    bool number_float(Float value, const std::string&) { return Add(value); }
    bool string(std::string& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(std::move(value)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name);
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e);

    // Why the parse stopped, once it has: nesting past kMaxDepth, a key given twice (REFUSE), or
    // a syntax error (its message, its byte offset, and whether it was a number out of range).
    bool TooDeep() const { return tooDeep_; }
    bool HasDuplicate() const { return hasDuplicate_; }
    const std::string& Duplicate() const { return duplicate_; }
    bool OutOfRange() const { return outOfRange_; }
    const std::string& SyntaxError() const { return syntaxError_; }
    size_t ErrorOffset() const { return errorOffset_; }

  private:
    struct OpenValue {
        Json* value;
        std::unordered_set<std::string> keys;
    };

    // Appends `value` to the innermost open array or object (or makes it the document). Only the
    // innermost open value grows, so the pointers to the open ones stay valid.
    template <class V>
    Json* Append(V&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& array = parent.get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(value));
            return &array.back();
        }
        auto& object = parent.get_ref<Json::object_t&>();
        object.emplace_back(std::move(key_), Json(std::forward<V>(value)));
        return &object.back().second;
    }
    template <class V>
    bool Add(V&& value) {
        Append(std::forward<V>(value));
        return true;
    }
    bool Open(Json&& empty);
    bool Close();

    Json& root_;
    bool refuseDuplicates_;
    std::vector<OpenValue> open_;
    std::string key_;
    bool tooDeep_ = false;
    bool hasDuplicate_ = false;
    bool outOfRange_ = false;
    std::string duplicate_;
    std::string syntaxError_;
    size_t errorOffset_ = 0;
};
