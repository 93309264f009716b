#pragma once
// The printing task as the worker sees it: started and stopped with the worker.
class ITareaImpresion {
  public:
    virtual ~ITareaImpresion() = default;
    virtual void Iniciar() = 0;
    // Asks the task to stop; does not wait for it.
    virtual void Detener() = 0;
};
