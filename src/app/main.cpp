// formtext: started by the host drawing program as an external command.
// Reads jwc_temp.txt, writes r_temp.txt, prints nothing, exits with 0.
#include "exchange/exchange_run.h"

int main() { return formtext::runExchange(); }
