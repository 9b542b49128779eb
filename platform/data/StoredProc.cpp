/*
 * Builds one anonymous block from the routine's name and parameters, runs it on the database found
 * under databaseName_, and brings OUT values back into params_. The placeholders in the text and
 * the values bound to them come from the same params_, so their names agree.
 */
#include "platform/data/StoredProc.h"

#include <cctype>
#include <strings.h>

#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"

namespace data {

StoredProc::StoredProc(std::string databaseName) : databaseName_(std::move(databaseName)) {}

QueryParam& StoredProc::addParam(const std::string& n, ParamDir dir, FieldType type)
{
    return params_.add(n, dir, type);
}

QueryParam& StoredProc::paramByName(const std::string& n)
{
    if (QueryParam* p = params_.find(n)) return *p;
    return params_.add(n);
}

namespace {

bool validName(const std::string& s)
{
    // The loop below would accept an empty name, so it is refused first.
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == '#'))
            return false;
    return true;
}

} // namespace

std::string StoredProc::callText() const
{
    // The routine name goes into the text: only a plain (qualified) identifier is accepted.
    if (!validName(storedProcName)) throw rtl::Exception("Nome de procedimento armazenado inválido: '" + storedProcName + "'");
    std::string args;
    std::string result;
    for (int i = 0; i < params_.count(); ++i) {
        const QueryParam& p = params_[i];
        // The result goes before the call wherever it stands in the list: A, Result (OUT), B on
        // P.F gives "BEGIN :Result := P.F(:A, :B); END;". An IN parameter of that name stays an
        // ordinary argument.
        if (strcasecmp(p.name().c_str(), "Result") == 0 && p.paramType() != ParamDir::In) {
            result = ":" + p.name() + " := ";
            continue;
        }
        if (!args.empty()) args += ", ";
        args += ":" + p.name();
    }
    return "BEGIN " + result + storedProcName + (args.empty() ? "" : "(" + args + ")") + "; END;";
}

void StoredProc::execProc()
{
    const std::string text = callText();
    // The statement runs on this local set; when execute throws, readBack is not reached.
    Params p = params_.toParams();
    Database::byName(databaseName_).execute(text, p);
    params_.readBack(p);
}

} // namespace data
