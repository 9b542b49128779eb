#include "supplierimport/AbreImportacao.h"

#include "platform/data/Field.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

namespace supplierimport {

namespace {

void abre(TF_Nota_Entrada_Novo& browser, const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) {
    ui::Released<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f(new TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(&browser));
    const double empresa = data::valueAsFloat(d.empresa);
    f->CodigoEmpresa = empresa;
    f->UfEmpresa = d.ufEmpresa;
    f->nChaveAcesso = d.chave;
    f->XMLDocument1.XML = d.xml;
    f->ExecutaWS(d.especie);
    f->codigo_fornecedor = d.codigoFornecedor.isNull() ? 0 : data::valueAsFloat(d.codigoFornecedor);
    f->nEspecie = d.especie;
    f->conexaoEDoc = &browser.IdHTTP1;
    f->aposGravar = [&browser, empresa](double sequencial) {
        data::Query& q = *browser.Q_Nota_Entrada;
        q.close();
        q.paramByName("CODIGO_EMPRESA").setValue(data::Value(empresa));
        q.paramByName("ELIMINAR_FILTRO_DATA").setInteger(1);
        for (const char* s : {"ABERTA", "DIVERGENTE", "FECHADA", "ADVERTENCIA", "CANCELADA", "DENEGADA", "AG_ANALISE",
                              "ANALISADO"})
            q.paramByName(s).setString("S");
        q.paramByName("CHAVE").setValue(data::Value(sequencial));
        q.open();
    };
    f->showModal();
}

const bool registrada = (RegistraImportacao(), true);

} // namespace

void RegistraImportacao() { TF_Nota_Entrada_Novo::ImportacaoRegistrada() = &abre; }

} // namespace supplierimport
