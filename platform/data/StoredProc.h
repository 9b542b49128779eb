#pragma once
// A package procedure or function called by name with IN and OUT parameters.
#include <string>

#include "platform/data/Query.h"

namespace data {

class StoredProc {
public:
    explicit StoredProc(std::string databaseName = "Data_Base");

    std::string name;                 // component name
    std::string storedProcName;       // "KALDO.PKG_KALDO.SET_EMPRESA"
    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string n) { databaseName_ = std::move(n); }

    // Parameters in call order. paramByName adds a missing IN parameter; declare OUT ones
    // with addParam. A parameter named "Result" (OUT) receives a function's result.
    QueryParams& params() { return params_; }
    QueryParam& addParam(const std::string& name, ParamDir dir = ParamDir::In, FieldType type = FieldType::Unknown);
    QueryParam& paramByName(const std::string& name);

    void prepare() { prepared_ = true; }
    bool prepared() const { return prepared_; }
    // Runs "BEGIN name(:a, :b); END;" (or "BEGIN :Result := name(...); END;") and reads OUT values back.
    void execProc();
    std::string callText() const;

private:
    std::string databaseName_;
    QueryParams params_;
    bool prepared_ = false;
};

} // namespace data
