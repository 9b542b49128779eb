#pragma once
// The homologation check of a bank account's boleto configuration: while the account is in
// homologation the key of its 58 configuration values is stored (enciphered); once it is
// homologated the current values are compared with the stored ones and every difference is
// recorded in KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO.
#include <string>
#include <vector>

#include "platform/data/Query.h"

class TF_eDocImpressaoBoleto;

struct THomologacaoBoleto {
    double Id_homologacao_boleto = 0;       // 0: no row
    std::string Homologado;                 // "0", "1" or "" for null
    std::string Chave_boleto, Data_chave_boleto, Usuario_chave_boleto, Versao_chave_boleto, Descricao_conta;
    double Sequencial_titulo_receber = 0, Id_especie_cobranca = 0, sequencial_conta_corrente = 0;
};

// The labels of the key's 58 positions, in order.
const std::vector<std::string>& RotulosChaveHomologacao();

// The key (version 1): the title row's values, the financial and sales parameters', the
// observation, the agency post and the six agency values (already joined with "|").
std::string GerarChaveHomologacaoBoleto(const data::Dataset& titulo, const data::Dataset& parametrosFinanceiro,
                                        const data::Dataset& parametrosVenda, const std::string& observacao,
                                        const std::string& postoAgencia, const std::string& dadosAgencia);

// The check for the engine's current title; database errors reach the caller.
void ValidarHomologacaoBoleto(TF_eDocImpressaoBoleto& geracao);
bool ContarDivergenciasHomologacao();
void LimparDivergenciasHomologacao();
void CarregarHomologacaoBoleto(THomologacaoBoleto& registro, double conta, double especie);
// Positions compared as exact text; a different count is one divergence and an error box.
void CompararCamposHomologacao(const std::vector<std::string>& antigos, const std::vector<std::string>& novos);

// Homologates the account and species of the title on their configuration as it is now: the
// key stored enciphered and the row marked homologated, as an approved homologation leaves
// it; committed. False when the account and species have no homologation row.
bool HomologaContaBoleto(double titulo);
