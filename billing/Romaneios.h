#pragma once
// The load-list queries of the billing window (lists, states, MDF-e, button states) and
// the period presets of its period combos.
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace billing {

// Q_Romaneio: load lists of :DATA_INICIAL..:DATA_FINAL and :CODIGO_EMPRESA (0 = all) with
// their counts and state TIPO_ROMANEIO, kept by :PENDENTES, :APTOS, :FATURADOS, :AURORIZADOS.
std::vector<std::string> SqlRomaneio();

// Q_RomaneiosNaoFaturados: "Novo" first, then the company's (:codigo_empresa, 0 = all)
// load lists in state 'P' or 'A', without period and without the release clause.
std::vector<std::string> SqlRomaneiosNaoFaturados();

// Q_Painel: the dashboard's counts of the company's (:CODIGO_EMPRESA) invoices that left on
// :DATA_FATURAMENTO (a day, :DIA_SEGUINTE the next one), and of contingency documents of earlier
// days still in processing (QTD_ANTERIORES); USUARIO_CONECTADO.
std::vector<std::string> SqlPainel();

// Q_MDFe: billed load lists dated from :DATA_INICIAL to the day before :DATA_FINAL_SEGUINTE with their MDF-e, those with invoices, all
// printed (:CODIGO_EMPRESA 0 or null
// takes the MDF-e's company), kept by :SEM_MDFE, :ABERTO, :EMITIDO, :DENEGADO,
// :CANCELADO, :ENCERRADO.
std::vector<std::string> SqlMDFe();

// How many orders of the load list `romaneio` (an SQL expression) are a carcass trader's: the
// agent is the client's own entity with a commission of composition 'R' (a subquery).
std::string SqlZazadari(const std::string& romaneio);

// Q_VerificaRomaneio: FATURADOS, PEDIDOS, GERAR_CONHECIMENTO_TRANSPORTE and QTD_CTE of
// :SEQUENCIAL_ROMANEIO and its child lists.
std::vector<std::string> SqlVerificaRomaneio();


// Items of the period combos.
enum Periodo { Hoje = 0, Ontem, EstaSemana, SemanaPassada, EsteMes, MesPassado, PeriodoPersonalizado };
const std::vector<std::string>& PeriodoItens();

// Monday of the date's week (without time).
rtl::DateTime InicioSemana(rtl::DateTime d);

// The dates of a preset for the server date-time `d`; false for "Periodo Personalizado"
// (the typed dates stand).
bool DatasPeriodo(int item, rtl::DateTime d, rtl::DateTime& inicial, rtl::DateTime& final_);

} // namespace billing
