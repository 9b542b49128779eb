#pragma once
// Every routine of the unit U_KALDO, for callers that use the whole unit.
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Controles.h"
#include "framework/routines/IcmsEntrada.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "framework/routines/Verificacoes.h"
