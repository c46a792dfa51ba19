/*
 * Runs a fresh FieldJsonVisitor over the whole object with an empty prefix, so messages name
 * top-level fields by bare key. `error` is written only on failure.
 */
#include "platform/io/FieldJsonReader.h"

#include "platform/io/FieldJsonVisitor.h"

bool FieldJsonReader::Apply(const std::function<void(FieldVisitor&)>& visitFields,
                            const Json& object, std::initializer_list<std::string_view> reserved,
                            const ReferenceResolver* resolver, std::string& error) {
    FieldJsonVisitor visitor(resolver);
    visitor.ReadObject(object, "", reserved, [&] { visitFields(visitor); });
    if (visitor.Failed()) {
        error = visitor.Error();
        return false;
    }
    return true;
}
