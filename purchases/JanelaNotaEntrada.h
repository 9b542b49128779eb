#pragma once
// What the purchase-invoice browser and the record's checks use of the purchase-invoice
// window (TF_Nota_Entrada_Detalhe_Novo), which edits the browser's record: its record
// window operations, the header controls the browser's actions set, its state and the
// lookups the checks ask it for.
//
// The window derives from this class and overrides what it has; the defaults are those
// of a window that is not on screen (an import writing an invoice) and the lookups run on
// "Data_Base" themselves. While no window is registered (JanelaNotaEntrada::Registra),
// the browser uses the defaults and its record-window commands say they are not
// available yet.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/data/Query.h"
#include "platform/data/Value.h"

namespace ui {
class Form;
}
class TF_Nota_Entrada_Novo;

class JanelaNotaEntrada {
public:
    virtual ~JanelaNotaEntrada() = default;

    /// @name The window itself
    // The form the browser owns and releases; nullptr for the defaults.
    virtual ui::Form* Formulario() { return nullptr; }
    // Whether it is on screen (it is not while an import window writes the invoice).
    virtual bool Mostrando() const { return false; }

    /// @name Record window operations on the browser's record
    virtual void NovoRegistro(data::Query& registro);
    virtual void AlteraRegistro(data::Query& registro);
    virtual void ExcluiRegistro(data::Query& registro);

    /// @name Header controls as the browser's actions and record events leave them
    // "Novo": company edit DBEdit5 (clWindow) and b_empresa, DBDateEdit1, dbDataEmissao enabled.
    virtual void LiberaEmpresaParaNovaNota() {}
    // "Altera": DBEdit5 disabled (clMenu), b_empresa and DBDateEdit1 disabled, PageControl1 on TabSheetItens.
    virtual void PreparaAlteracao() {}
    // Issuer as supplier (0) or as customer (1, return categories).
    virtual void HabilitaFornecedorOuCliente(int /*devolucao*/) {}
    // After a post: category (DBEdit28, b_categoria) and company (DBEdit5, b_empresa) locked
    // when the record has them.
    virtual void NotaGravada(bool /*temCategoria*/, bool /*temEmpresa*/) {}
    // imgChaveValidaSefaz ("Nota Importada, válida no SEFAZ").
    virtual void ExibeChaveValidaSefaz(bool /*visivel*/) {}

    /// @name State the record's checks read
    virtual std::string ErroChaveAcessoSefaz() const { return {}; }
    virtual int vNFE_Produtor_Rural() const { return 0; }
    virtual int plano_contas_unificado() const { return 0; }
    virtual int contrato_despesa() const { return 0; }
    virtual bool valida_ordem_compra_animais() const { return false; }
    virtual bool validar_emissao_compra() const { return false; }
    // b_conferir_nota shows "&Reabrir Nota" (a closed invoice).
    virtual bool Reabrindo() const { return false; }
    // Field of the issuer edit DBEdit1 ("" when the window has no issuer field bound) and
    // the caption of its label Label1.
    virtual std::string CampoEmitente() const { return {}; }
    virtual std::string RotuloEmitente() const { return {}; }
    // The access-key edit DBEdit_ChaveAcessoNFe is enabled.
    virtual bool ChaveAcessoHabilitada() const { return true; }

    /// @name Focus after a refusal (only when the window shows)
    virtual void FocaModeloDocumento() {}   // TabSheetItens shown, DBEdtModeloDocumento focused
    virtual void FocaEmitente() {}          // DBEdit1
    virtual void FocaChaveAcesso() {}       // DBEdit_ChaveAcessoNFe
    virtual void FocaSerie() {}             // DBEdit3

    /// @name Lookups the checks ask the window for
    // retornaSituacaoNfe: the situation letter of the invoice's NF-e row ("" when none).
    virtual std::string retornaSituacaoNfe(const data::Value& sequencialNotaEntrada);
    // verifica_conta_contabil: the account of a budget item for the invoice's company
    // (or a company whose branch list names it), as Q_ContaContabil holds it.
    struct ContaContabil {
        bool encontrada = false;
        int POSSUI_CENTRO_CUSTO = 0;
        int POSSUI_OBJETO_CUSTO = 0;       // cost objects linked to the account
        data::Value CODIGO_CONTA_CONTABIL;
    };
    virtual ContaContabil verifica_conta_contabil(const data::Value& codigoEmpenho, const data::Value& empresa);
    // Q_NumeroNFe: the company's next own number for the kind ("NE", "NEP", "DS").
    virtual data::Value NumeroNFe(const data::Value& empresa, const std::string& tipoNota);
    // qryOrdCompAnimais holds no animal purchase order.
    virtual bool OrdensCompraAnimaisVazia() const { return true; }

    /// @name Registration
    // The purchase-invoice window's unit registers how the browser creates the window
    // (owned by the browser); nullptr clears it.
    using Criador = std::function<JanelaNotaEntrada*(TF_Nota_Entrada_Novo& browser)>;
    static void Registra(Criador criador);
    static const Criador& Registrado();
    // The defaults (no window).
    static JanelaNotaEntrada& Nenhuma();
};

// «A ação "<acao>" ainda não está disponível nesta versão do sistema.» (information).
void AcaoIndisponivel(const std::string& acao);
