#pragma once
// The purchase-invoice window on the browser's record, for the tests of its parts.
#include <memory>
#include <ostream>

#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/purchases/Fixture.h"

// Add, change and delete of the titles enabled.
struct Botoes {
    bool adiciona, modifica, exclui;
    bool operator==(const Botoes&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Botoes& b) {
    return o << b.adiciona << b.modifica << b.exclui;
}

class Detalhe : public Compras {
protected:
    // Invoice 1 (number 101) of products 100 with one item of `valorItens`.
    void notaComItem(const std::string& situacao, double valorItens = 100, const std::string& extra = {},
                     const std::string& extraValores = {}) {
        nota(1, 101, situacao, "2024-06-10", ", TOTAL_PRODUTOS, CHAVE_ACESSO_NFE" + extra,
             ", 100, '" + chaveNFe(101, "44555666000181") + "'" + extraValores);
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (7, 'CAIXA PAPELAO')");
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (1, 1, 7, 1, 10, :v / 10, :v)",
             binds({{"v", data::Value(valorItens)}}));
    }
    // The window on invoice 101, in edit state, shown.
    TF_Nota_Entrada_Detalhe_Novo& abre() {
        browser();
        for (ui::CheckBox* c : {b->tela().CkbFechadas, b->tela().CkbAdvertencia}) c->setChecked(true);
        b->btnLocalizaClick();
        data::Query& q = *b->Q_Nota_Entrada;
        EXPECT_TRUE(q.locate("NOTA_ENTRADA", data::Value(101)));
        w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        w->MainTable = &q;
        q.edit();
        w->FormShow();
        return *w;
    }
    std::string situacaoGravada() { return texto("SELECT SITUACAO FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"); }
    const TelaNotaEntradaDetalhe& tela() { return w->tela(); }

    std::unique_ptr<TF_Nota_Entrada_Detalhe_Novo> w;
};

