// The Oracle functions of the stand-in as an extension of the stock sqlite3 tool, for the
// views that call them:
//
//     sqlite3 demo.db
//     sqlite> .load build/release/platform/sqlite/brenvo_oracle
//
// Without the program there is no session: SYSDATE is the workstation's clock, USER is
// KALDO, and the package routines (which are C++ of the program) refuse to run.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Internal.h"

namespace {

void fnSysdate(sqlite3_context* c, int, sqlite3_value**) {
    sqlite3_result_double(c, rtl::now().value);
    sqlite3_result_subtype(c, 'D');
}

void fnUser(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "KALDO", -1, SQLITE_STATIC); }

void fnUid(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 1); }

void fnCall(sqlite3_context* c, int argc, sqlite3_value** a) {
    const unsigned char* nome = argc > 0 ? sqlite3_value_text(a[0]) : nullptr;
    const std::string m = "ORA-06550: a rotina " + std::string(nome ? reinterpret_cast<const char*>(nome) : "") +
                          " é do programa e não roda no sqlite3";
    sqlite3_result_error(c, m.c_str(), -1);
}

} // namespace

extern "C" int sqlite3_brenvooracle_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    sqlite::detail::registerFunctions(db, nullptr);
    struct F {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const F fns[] = {{"brenvo_sysdate", 0, fnSysdate}, {"brenvo_user", 0, fnUser}, {"brenvo_uid", 0, fnUid},
                            {"brenvo_call", -1, fnCall}};
    for (const auto& f : fns)
        if (sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, nullptr, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return SQLITE_ERROR;
    return SQLITE_OK;
}
