<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca_ES" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>La configuració (%1) és d&apos;un altre usuari o la poden canviar altres usuaris: Tavorix no s&apos;inicia.
Corregiu-ho amb: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>No es pot llegir la configuració %1. S&apos;utilitzen els valors per defecte.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>No es pot llegir la configuració; s&apos;ha desat com a %1 i s&apos;utilitzen els valors per defecte.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>No existeix la carpeta de fitxers %1</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>No s&apos;ha pogut escriure la petició a %1</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>El camí de %1 de la configuració té més de %2 caràcters i no es fa servir: trieu una carpeta amb un camí més curt.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>L&apos;identificador «%1» de la configuració no es pot fer servir. %2 Canvieu-lo a la configuració: fins aleshores no s&apos;envien peticions.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>L&apos;identificador no pot tenir «%1»: separa carpetes.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>L&apos;identificador no pot tenir caràcters de control (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>L&apos;identificador no pot tenir punts: Tavorix llegeix el nom de la petició només fins al primer punt.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>L&apos;identificador no pot tenir «%1»: no pot formar part d&apos;un nom de fitxer.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>L&apos;identificador no pot tenir «%1»: la pàgina de codis %2 no el té.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SISTEMA ATURAT. EL CASSET DE MONEDES ÉS PLE. PREMEU AQUESTA BARRA PER RETIRAR EL CASSET DE MONEDES</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>CASSET DE MONEDES QUASI PLE. PREMEU AQUESTA BARRA PER RETIRAR EL CASSET DE MONEDES</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SISTEMA ATURAT. EL CASSET DE BITLLETS ÉS PLE. PREMEU AQUESTA BARRA PER RETIRAR EL CASSET DE BITLLETS</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>CASSET DE BITLLETS QUASI PLE. PREMEU AQUESTA BARRA PER RETIRAR EL CASSET DE BITLLETS</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SISTEMA ATURAT. EL DISPENSADOR DE MONEDES ÉS PLE. PREMEU AQUESTA BARRA PER AJUSTAR ELS NIVELLS</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>DISPENSADOR DE MONEDES QUASI PLE. PREMEU AQUESTA BARRA PER AJUSTAR ELS NIVELLS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>NIVELLS DE MONEDES DESCOMPENSATS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NIVELLS DE MONEDES DESCOMPENSATS. PREMEU AQUESTA BARRA PER AJUSTAR ELS NIVELLS</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MONEDA INHIBIDA. PREMEU AQUESTA BARRA PER AJUSTAR ELS NIVELLS</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NIVELL DE MONEDES / BITLLETS SOTA EL MÍNIM. PREMEU AQUESTA BARRA PER AJUSTAR ELS NIVELLS</translation>
    </message>
</context>
<context>
    <name>TDialogoTactil</name>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Trieu el tipus</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Monedes</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Bitllets</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>No es troba el servei d&apos;impressió (CUPS)</translation>
    </message>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Escriviu l&apos;adreça del Tavorix a «IP / Host».</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>L&apos;adreça «%1» no és vàlida. Escriviu només el nom o la IP del Tavorix i, si cal, «:port» (per exemple 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>La carpeta de peticions «%1» no existeix o no respon.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>«%1» no és una carpeta. Seleccioneu la carpeta de peticions.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>No es poden crear fitxers a la carpeta de peticions «%1». Comproveu-ne els permisos.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuració</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Servei web</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Enllaç</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Impressora</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Canvia</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Usuari</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contrasenya</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Prova</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Carpetes dels fitxers d&apos;intercanvi</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Carpeta de peticions</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Carpeta de respostes</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Examina</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Buida</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>Format EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>Utilitzar codis de barres EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>Utilitzar codis QR per als pagaments</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Peticions i respostes</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Utilitzar les respostes pròpies del servei web</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Demanar usuari per entrar al menú</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Seguretat</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Mostrar la pàgina splash en demanar un ajust</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Visualització</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Iniciar minimitzat</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Confirmar a la pantalla quan no hi ha canvi</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Operacions amb efectiu</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Generar la resposta de venda en superar el total</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Importar les operacions manuals fetes al Tavorix</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Seleccioneu la impressora</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Usa el protocol ESC/POS</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Seleccioneu la carpeta</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>Provant..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Connexió correcta</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>Heu de seleccionar les carpetes d&apos;enllaç</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>La contrasenya del Tavorix té caràcters que no es poden desar. Utilitzeu lletres, xifres i els signes del teclat.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>El format EAN13 necessita les 12 posicions i almenys una (I) o una (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>Consultant la versió del Tavorix..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>El pagament amb codi QR no està disponible a la versió del vostre Tavorix (%1)
Contacteu amb el vostre distribuïdor per actualitzar el Tavorix.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>No s&apos;ha pogut desar la configuració a %1.</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Escriviu un text</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>ESPEREU, SI US PLAU ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Error de connexió</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Desconnectat</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Error del dispositiu</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>Inicialitzant</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Connectat</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>Configurant</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Activat</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>Acceptant</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Pagant</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>Traspassant</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Dispensador buit</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Casset massa ple</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Reciclador massa ple</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Casset introduït</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Casset retirat</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>Expulsant</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>Aturant l&apos;acceptació</translation>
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
        <translation>Lliurat</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Canvi</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>Configuració TavorixAgent</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Canvia</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Carpeta de fitxers</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Buida</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Clau de configuració</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Mostrar la venda en primer pla</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Surt de l&apos;agent</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Refresc del primer pla</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>No s&apos;ha pogut desar la clau</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Seleccioneu una carpeta</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>No s&apos;ha pogut desar la configuració a %1</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>Heu de configurar la carpeta dels fitxers</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Carpetes</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Seguretat</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Posició a la pantalla (coordenades)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Captura la posició actual</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Mil·lisegons:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Venda</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Examina</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Carpeta del Tavorix</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>SELECCIONEU UNA CARPETA</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>El camí de la carpeta triada té %1 caràcters i només se&apos;n poden desar %2: trieu una carpeta amb un camí més curt.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Clau de configuració</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Esborra</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Configura</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Surt</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Clau incorrecta</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Import </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Decimals</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Caràcter</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Toqueu una casella per posar-hi la lletra triada; toqueu-la dues vegades per posar-hi una xifra fixa.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Introduïu un valor</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix: introduir l&apos;import</translation>
    </message>
</context>
<context>
    <name>TFOpcionesMenu</name>
    <message>
        <source>Opciones</source>
        <translation>Opcions</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Torna</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Menú Tavorix</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuració</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Surt</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Cerca a:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipus:</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Esborra</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Espai</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnòstic</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>CANVI NO DISPONIBLE</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
</context>
<context>
    <name>TfrmIntroducirImporte</name>
    <message>
        <source>Introducir importe</source>
        <translation>Introduïu l&apos;import</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Esborra</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Buida</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Intro</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No tiene permiso para ejecutar esta operación</source>
        <translation>No teniu permís per fer aquesta operació</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>L&apos;usuari no existeix</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimitza</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Reinicieu l&apos;aplicació perquè els canvis tinguin efecte</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Voleu retirar el casset de monedes?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Introduïu la clau de configuració</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Clau incorrecta</translation>
    </message>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>no es pot escriure a la carpeta</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>la carpeta no existeix</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>No s&apos;ha pogut escriure la venda del codi de barres a %1: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Codi QR de pagament no vàlid: no es paga</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Pagant</translation>
    </message>
</context>
<context>
    <name>TfrmMsgTavorix</name>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Sí</translation>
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
        <translation>AUTENTICACIÓ NECESSÀRIA</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Usuari</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contrasenya</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Atendiendo la petición %1</source>
        <translation>Atenent la petició %1</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>Connectant amb el dispositiu...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Preparat</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>El dispositiu no respon des de %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Respostes pendents de lliurar: %1</translation>
    </message>
</context>
</TS>
