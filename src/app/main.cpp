// formtext: started by the host drawing program as an external command.
// Reads jwc_temp.txt, writes r_temp.txt, prints nothing, exits with 0. A
// long input's pass two runs on the CPUs the process may use.
#include "exchange/exchange_run.h"
#include "parallel/parallel_stage.h"

int main() {
  formtext::ParallelStage stage;
  return formtext::runExchange(&stage);
}
