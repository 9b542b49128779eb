// The homologation check of the account of the demo's boletos.
#include "BoletoFixture.h"
#include "framework/routines/Chaves.h"
