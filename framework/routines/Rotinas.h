#pragma once
// Every routine of the unit Rotinas, for callers that use the whole unit.
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Digitos.h"
#include "framework/routines/Hash.h"
#include "framework/routines/Texto.h"
