<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>As definições (%1) pertencem a outro utilizador ou outros utilizadores podem alterá-las: o Tavorix não inicia.
Corrija com: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>Não é possível ler a configuração %1. São usados os valores predefinidos.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>Não é possível ler a configuração; foi guardada como %1 e são usados os valores predefinidos.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>A pasta de ficheiros %1 não existe</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>Não foi possível escrever o pedido em %1</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>O caminho de %1 na configuração tem mais de %2 caracteres e não é usado: escolha uma pasta com um caminho mais curto.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>O identificador «%1» da configuração não pode ser usado. %2 Altere-o na configuração: até lá não são enviados pedidos.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>O identificador não pode ter «%1»: separa pastas.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>O identificador não pode ter caracteres de controlo (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>O identificador não pode ter pontos: o Tavorix lê o nome do pedido só até ao primeiro ponto.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>O identificador não pode ter «%1»: não pode fazer parte de um nome de ficheiro.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>O identificador não pode ter «%1»: a página de códigos %2 não o tem.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SISTEMA PARADO. A CASSETE DE MOEDAS ESTÁ CHEIA. TOQUE NESTA BARRA PARA RETIRAR A CASSETE DE MOEDAS</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>CASSETE DE MOEDAS QUASE CHEIA. TOQUE NESTA BARRA PARA RETIRAR A CASSETE DE MOEDAS</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SISTEMA PARADO. A CASSETE DE NOTAS ESTÁ CHEIA. TOQUE NESTA BARRA PARA RETIRAR A CASSETE DE NOTAS</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>CASSETE DE NOTAS QUASE CHEIA. TOQUE NESTA BARRA PARA RETIRAR A CASSETE DE NOTAS</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SISTEMA PARADO. O DISPENSADOR DE MOEDAS ESTÁ CHEIO. TOQUE NESTA BARRA PARA AJUSTAR OS NÍVEIS</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>DISPENSADOR DE MOEDAS QUASE CHEIO. TOQUE NESTA BARRA PARA AJUSTAR OS NÍVEIS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>NÍVEIS DE MOEDAS DESEQUILIBRADOS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NÍVEIS DE MOEDAS DESEQUILIBRADOS. TOQUE NESTA BARRA PARA AJUSTAR OS NÍVEIS</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MOEDA INIBIDA. TOQUE NESTA BARRA PARA AJUSTAR OS NÍVEIS</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NÍVEL DE MOEDAS / NOTAS ABAIXO DO MÍNIMO. TOQUE NESTA BARRA PARA AJUSTAR OS NÍVEIS</translation>
    </message>
</context>
<context>
    <name>TDialogoTactil</name>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Selecione o tipo</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Moedas</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>O serviço de impressão (CUPS) não foi encontrado</translation>
    </message>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Escreva o endereço do Tavorix em «IP / Host».</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>O endereço «%1» não é válido. Escreva só o nome ou o IP do Tavorix e, se for preciso, «:porta» (por exemplo 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>A pasta de pedidos «%1» não existe ou não responde.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>«%1» não é uma pasta. Selecione a pasta de pedidos.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>Não é possível criar ficheiros na pasta de pedidos «%1». Verifique as permissões.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Serviço web</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Ligação</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Impressora</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Alterar</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utilizador</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Pastas dos ficheiros trocados</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Pasta de pedidos</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Pasta de respostas</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>Formato EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>Usar códigos de barras EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>Usar códigos QR para pagamentos</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Pedidos e respostas</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Usar as respostas nativas do serviço web</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Pedir o utilizador para abrir o menu</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Segurança</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Mostrar o splash ao pedir um ajuste</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Iniciar minimizado</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Confirmar no ecrã quando não há troco</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Operações em numerário</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Gerar a resposta de venda ao exceder o total</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Importar as operações manuais feitas no Tavorix</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Selecione a impressora</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Usa o protocolo ESC/POS</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Selecione a pasta</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>A testar..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Ligação bem-sucedida</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>Tem de selecionar as pastas de ligação</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>A palavra-passe do Tavorix tem caracteres que não podem ser guardados. Use letras, algarismos e os sinais do teclado.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>O formato EAN13 precisa das 12 posições e de pelo menos um (I) ou um (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>A consultar a versão do Tavorix..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>O pagamento com código QR não está disponível na versão do seu Tavorix (%1)
Contacte o seu distribuidor para atualizar o seu Tavorix.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>Não foi possível guardar as definições em %1.</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Introduza um texto</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>AGUARDE, POR FAVOR ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Erro de ligação</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Erro do dispositivo</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>A inicializar</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>A configurar</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>Em aceitação</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Em pagamento</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>A transferir</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Dispensador vazio</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Excesso na cassete</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Excesso no reciclador</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Cassete introduzida</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Cassete retirada</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>A ejetar</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>A parar a aceitação</translation>
    </message>
    <message>
        <source>Falta</source>
        <translation>Falta</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Entregado</source>
        <translation>Entregue</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Troco</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>Configuração TavorixAgent</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Alterar</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Pasta de ficheiros</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Código de configuração</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Mostrar a venda em primeiro plano</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Sair do agente</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Intervalo do primeiro plano</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>Não foi possível guardar o código</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Selecione uma pasta</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>Não foi possível guardar a configuração em %1</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>Tem de definir a pasta dos ficheiros</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Segurança</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Posição no ecrã (coordenadas)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Capturar a posição atual</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Milissegundos:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Venda</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Pasta do Tavorix</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>SELECIONAR UMA PASTA</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>O caminho da pasta escolhida tem %1 caracteres e só se podem guardar %2: escolha uma pasta com um caminho mais curto.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Código de configuração</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Montante</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Configurar</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Decimais</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Código incorreto</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Montante </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Decimais</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Caráter</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Toque numa posição para pôr a letra escolhida; toque duas vezes para pôr um algarismo fixo.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Introduza um valor</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix: introduzir o montante</translation>
    </message>
</context>
<context>
    <name>TFOpcionesMenu</name>
    <message>
        <source>Opciones</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Menu Tavorix</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Sair</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Procurar em:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Espaço</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>TROCO NÃO DISPONÍVEL</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmIntroducirImporte</name>
    <message>
        <source>Introducir importe</source>
        <translation>Introduza o montante</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No tiene permiso para ejecutar esta operación</source>
        <translation>Não tem permissão para executar esta operação</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>O utilizador não existe</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Reinicie a aplicação para as alterações terem efeito</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Retirar a cassete de moedas?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Introduza o código de configuração</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Código incorreto</translation>
    </message>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>não é possível escrever na pasta</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>a pasta não existe</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>Não foi possível escrever a venda do código de barras em %1: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Código QR de pagamento inválido: não se paga</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Pagamento em curso</translation>
    </message>
</context>
<context>
    <name>TfrmMsgTavorix</name>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
</context>
<context>
    <name>TfrmUsuarioPassword</name>
    <message>
        <source>SE REQUIERE AUTENTIFICACIÓN</source>
        <translation>AUTENTICAÇÃO NECESSÁRIA</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utilizador</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Atendiendo la petición %1</source>
        <translation>A tratar o pedido %1</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>A ligar ao dispositivo...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>O dispositivo não responde desde %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Respostas por entregar: %1</translation>
    </message>
</context>
</TS>
