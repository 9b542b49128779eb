/*
 * Matches a caller's arguments to a routine's declared parameters, runs the body on values in
 * declaration order and copies results back, with raiseApplicationError as a routine's way to
 * fail.
 */
#include "platform/dialect/Session.h"

#include <cstdio>

#include "platform/dialect/Tree.h"

namespace dialect {

data::Value invoke(const Routine& r, Session& session, std::vector<RoutineArg>& args) {
    const auto& ps = r.params;
    std::vector<data::Value> vals(ps.size());
    // For each parameter, the index of the argument that filled it, or -1; it drives the duplicate
    // check, the defaults and the copying back.
    std::vector<int> from(ps.size(), -1);
    size_t pos = 0;
    auto wrong = [&] {
        throw data::DatabaseError("ORA-06550",
                                  "PLS-00306: wrong number or types of arguments in call to '" + r.name + "'");
    };
    for (size_t i = 0; i < args.size(); ++i) {
        size_t k;
        if (args[i].name.empty()) {
            k = pos++;
        } else {
            k = 0;
            while (k < ps.size() && !iequals(ps[k].name, args[i].name)) ++k;
        }
        // Catches a surplus positional argument, an unknown name, and a parameter filled both by
        // position and by name.
        if (k >= ps.size() || from[k] >= 0) wrong();
        from[k] = int(i);
        vals[k] = args[i].value;
        if (vals[k].type() == data::ValueType::String && vals[k].string().empty()) vals[k] = data::Value();
    }
    for (size_t k = 0; k < ps.size(); ++k)
        if (from[k] < 0) {
            if (ps[k].hasDefault) vals[k] = ps[k].defaultValue;
            else if (ps[k].dir != data::ParamDir::Out) wrong();
        }
    RoutineCall call{session, vals};
    data::Value result = r.body ? r.body(call) : data::Value();
    // Reached only when the body returns, so a throwing routine leaves args unchanged.
    for (size_t k = 0; k < ps.size(); ++k)
        if (from[k] >= 0 && ps[k].dir != data::ParamDir::In) {
            auto& a = args[size_t(from[k])];
            a.value = vals[k];
            if (a.dir == data::ParamDir::In) a.dir = ps[k].dir;
        }
    return r.isFunction ? result : data::Value();
}

void raiseApplicationError(int code, const std::string& message) {
    char buf[16];
    // The sign is dropped: -20001 gives ORA-20001.
    std::snprintf(buf, sizeof buf, "ORA-%05d", code < 0 ? -code : code);
    throw data::DatabaseError(buf, message);
}

} // namespace dialect
