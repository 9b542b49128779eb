#pragma once
// "Pesquisa CEP": postal codes from the postal-code service, by code or by address; every
// postal code found is copied into the ERP's city and postal-code tables.
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

// The last address found.
struct TDadosCEP {
    double IDCidade = 0;
    std::string CodigoMunicipio, CEP, Endereco, UF, Municipio, Bairro;
};

class TF_CEP : public ui::Form {
public:
    explicit TF_CEP(ui::Component* owner);

    TDadosCEP Dados;

    // 0 found (Dados holds it and the ERP tables have it), -1 not found, 9 the service or the
    // tables failed. The code is "#####-###".
    int Consulta(const std::string& pCEP);
    // The lookup window: OK gives Consulta of the chosen row, anything else -2.
    int Pesquisa();
    void SincronizaTabelas();
    void Inicializa();

    ui::Edit *edtMunic, *edtUf, *edtEnd, *edtBairro;
    ui::NumberEdit* spnLimite;
    ui::Button *B_OK, *B_Cancela, *B_Localizar;
    data::MemTable* CDS;
    data::DataSource* DS;
    ui::Grid* Grid;

    void B_LocalizarClick();
    void B_OKClick();
};
