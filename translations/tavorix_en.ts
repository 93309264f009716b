<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>The settings (%1) belong to another user or other users can change them: Tavorix does not start.
Mend it with: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>The settings %1 cannot be read. The default values are used.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>The settings cannot be read; they have been kept as %1 and the default values are used.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>The files folder %1 does not exist</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>The request could not be written in %1</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>The path of %1 in the settings is longer than %2 characters and is not used: choose a folder with a shorter path.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>The identifier “%1” in the settings cannot be used. %2 Change it in the settings: until then no requests are sent.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>The identifier cannot contain “%1”: it separates folders.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>The identifier cannot contain control characters (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>The identifier cannot contain dots: Tavorix reads a request’s name only up to the first dot.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>The identifier cannot contain “%1”: it cannot be part of a file name.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>The identifier cannot contain “%1”: the code page %2 does not have it.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SYSTEM STOPPED. THE COIN CASSETTE IS FULL. TAP THIS BAR TO REMOVE THE COIN CASSETTE</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>COIN CASSETTE NEARLY FULL. TAP THIS BAR TO REMOVE THE COIN CASSETTE</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SYSTEM STOPPED. THE NOTE CASSETTE IS FULL. TAP THIS BAR TO REMOVE THE NOTE CASSETTE</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>NOTE CASSETTE NEARLY FULL. TAP THIS BAR TO REMOVE THE NOTE CASSETTE</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SYSTEM STOPPED. THE COIN DISPENSER IS FULL. TAP THIS BAR TO ADJUST THE LEVELS</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>COIN DISPENSER NEARLY FULL. TAP THIS BAR TO ADJUST THE LEVELS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>COIN LEVELS UNBALANCED</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>COIN LEVELS UNBALANCED. TAP THIS BAR TO ADJUST THE LEVELS</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>COIN INHIBITED. TAP THIS BAR TO ADJUST THE LEVELS</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>COIN / NOTE LEVEL BELOW MINIMUM. TAP THIS BAR TO ADJUST THE LEVELS</translation>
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
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Select the type</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Coins</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Type the address of the Tavorix in “IP / Host”.</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>The address “%1” is not valid. Type only the name or the IP of the Tavorix and, if needed, “:port” (for example 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>The requests folder “%1” does not exist or does not respond.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>“%1” is not a folder. Select the requests folder.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>Files cannot be created in the requests folder “%1”. Check its permissions.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Web Service</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Folders of the exchanged files</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Requests folder</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Responses folder</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>EAN13 layout</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>Use EAN13 barcodes</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>Use QR codes for payments</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Requests and responses</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Use the web service&apos;s own responses</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Ask for a user to open the menu</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Show the splash page on adjustment requests</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Start minimised</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Confirm on screen when change is not available</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Cash operations</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Write the sale response when the total is exceeded</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Import manual operations made on the Tavorix</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Select the printer</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Uses the ESC/POS protocol</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Select the folder</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>Testing..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Connection successful</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>You must select the link folders</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>The Tavorix password has characters that cannot be stored. Use letters, digits and the signs of the keyboard.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>The EAN13 layout needs all 12 positions and at least one (I) or one (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>Asking the Tavorix for its version..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>Payment with QR codes is not available in the version of your Tavorix (%1)
Contact your dealer to update your Tavorix.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>The settings could not be saved in %1.</translation>
    </message>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>The print service (CUPS) cannot be found</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Type a text</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>PLEASE WAIT ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Device error</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>Initialising</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>Configuring</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>Accepting</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Paying</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>Transferring</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Dispenser empty</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Cassette over level</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Recycler over level</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Cassette inserted</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Cassette removed</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>Ejecting</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>Stopping acceptance</translation>
    </message>
    <message>
        <source>Falta</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Entregado</source>
        <translation>Paid in</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Change</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>TavorixAgent settings</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Files folder</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Settings password</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Show the sale in front</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Quit the agent</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Bring-to-front interval</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Select a folder</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>The password could not be saved</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>The settings could not be saved in %1</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>You must set the folder for the files</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Position on screen (coordinates)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Capture current position</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Milliseconds:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Sale</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Folder of Tavorix</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>SELECT A FOLDER</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>The path of the chosen folder has %1 characters and only %2 can be kept: choose a folder with a shorter path.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Settings password</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Wrong password</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Amount </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Decimals</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Character</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Tap a cell to put the chosen letter in it; tap it twice to put a fixed digit.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Enter a value</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix: enter an amount</translation>
    </message>
</context>
<context>
    <name>TFOpcionesMenu</name>
    <message>
        <source>Opciones</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Tavorix menu</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>CHANGE NOT AVAILABLE</translation>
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
        <translation>Enter the amount</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>the folder cannot be written</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>The barcode sale could not be written in %1: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Invalid QR payment code: nothing is paid</translation>
    </message>
    <message>
        <source>No tiene permiso para ejecutar esta operación</source>
        <translation>You are not allowed to run this operation</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>The user does not exist</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Restart the application for the changes to take effect</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Remove the coin cassette?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Enter the configuration password</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Paying</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>TfrmUsuarioPassword</name>
    <message>
        <source>SE REQUIERE AUTENTIFICACIÓN</source>
        <translation>AUTHENTICATION REQUIRED</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Atendiendo la petición %1</source>
        <translation>Handling request %1</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>Connecting to the device...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>The device has not answered since %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Replies waiting to be delivered: %1</translation>
    </message>
</context>
</TS>
