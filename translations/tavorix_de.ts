<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>Die Einstellungen (%1) gehören einem anderen Benutzer oder andere Benutzer können sie ändern: Tavorix startet nicht.
Beheben Sie es mit: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>Die Einstellungen %1 können nicht gelesen werden. Es werden die Standardwerte verwendet.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>Die Einstellungen können nicht gelesen werden; sie wurden als %1 gesichert und die Standardwerte werden verwendet.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>Der Dateiordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>Die Anfrage konnte nicht in %1 geschrieben werden</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>Der Pfad von %1 in den Einstellungen ist länger als %2 Zeichen und wird nicht verwendet: Wählen Sie einen Ordner mit einem kürzeren Pfad.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>Die Kennung „%1“ in den Einstellungen kann nicht verwendet werden. %2 Ändern Sie sie in den Einstellungen: Bis dahin werden keine Anfragen gesendet.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>Die Kennung darf „%1“ nicht enthalten: Es trennt Ordner.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>Die Kennung darf keine Steuerzeichen enthalten (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>Die Kennung darf keine Punkte enthalten: Tavorix liest den Namen der Anfrage nur bis zum ersten Punkt.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>Die Kennung darf „%1“ nicht enthalten: Es darf nicht Teil eines Dateinamens sein.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>Die Kennung darf „%1“ nicht enthalten: Die Codepage %2 hat dieses Zeichen nicht.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SYSTEM GESTOPPT. DIE MÜNZKASSETTE IST VOLL. TIPPEN SIE HIER, UM DIE MÜNZKASSETTE ZU ENTNEHMEN</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>MÜNZKASSETTE FAST VOLL. TIPPEN SIE HIER, UM DIE MÜNZKASSETTE ZU ENTNEHMEN</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SYSTEM GESTOPPT. DIE BANKNOTENKASSETTE IST VOLL. TIPPEN SIE HIER, UM DIE BANKNOTENKASSETTE ZU ENTNEHMEN</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>BANKNOTENKASSETTE FAST VOLL. TIPPEN SIE HIER, UM DIE BANKNOTENKASSETTE ZU ENTNEHMEN</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SYSTEM GESTOPPT. DIE MÜNZAUSGABE IST VOLL. TIPPEN SIE HIER, UM DIE FÜLLSTÄNDE ANZUPASSEN</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MÜNZAUSGABE FAST VOLL. TIPPEN SIE HIER, UM DIE FÜLLSTÄNDE ANZUPASSEN</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>MÜNZFÜLLSTÄNDE UNAUSGEGLICHEN</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MÜNZFÜLLSTÄNDE UNAUSGEGLICHEN. TIPPEN SIE HIER, UM DIE FÜLLSTÄNDE ANZUPASSEN</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MÜNZE GESPERRT. TIPPEN SIE HIER, UM DIE FÜLLSTÄNDE ANZUPASSEN</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MÜNZ- / BANKNOTENFÜLLSTAND UNTER MINIMUM. TIPPEN SIE HIER, UM DIE FÜLLSTÄNDE ANZUPASSEN</translation>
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
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Wählen Sie den Typ</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Münzen</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Banknoten</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>Der Druckdienst (CUPS) ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Geben Sie die Adresse des Tavorix in „IP / Host“ ein.</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>Die Adresse „%1“ ist ungültig. Geben Sie nur den Namen oder die IP des Tavorix ein und, falls nötig, „:Port“ (zum Beispiel 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>Der Anfrageordner „%1“ existiert nicht oder antwortet nicht.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>„%1“ ist kein Ordner. Wählen Sie den Anfrageordner.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>Im Anfrageordner „%1“ können keine Dateien angelegt werden. Prüfen Sie die Berechtigungen.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Webdienst</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Anbindung</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Ordner der ausgetauschten Dateien</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Anfrageordner</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Antwortordner</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>EAN13-Aufbau</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>EAN13-Barcodes verwenden</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>QR-Codes für Zahlungen verwenden</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Anfragen und Antworten</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Eigene Antworten des Webdienstes verwenden</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Benutzer für das Menü abfragen</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Splash bei Anpassungsanfragen zeigen</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Minimiert starten</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Fehlendes Wechselgeld am Bildschirm bestätigen</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Bargeldvorgänge</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Verkaufsantwort bei überschrittener Summe schreiben</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Manuelle Vorgänge am Tavorix importieren</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Wählen Sie den Drucker</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Verwendet das ESC/POS-Protokoll</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Wählen Sie den Ordner</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>Wird getestet..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Verbindung erfolgreich</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>Sie müssen die Anbindungsordner wählen</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>Das Passwort des Tavorix enthält Zeichen, die nicht gespeichert werden können. Verwenden Sie Buchstaben, Ziffern und die Zeichen der Tastatur.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>Der EAN13-Aufbau erfordert alle 12 Stellen und mindestens ein (I) oder ein (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>Version des Tavorix wird abgefragt..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>Die Zahlung mit QR-Code ist in der Version Ihres Tavorix (%1) nicht verfügbar
Wenden Sie sich an Ihren Händler, um Ihren Tavorix zu aktualisieren.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Geben Sie einen Text ein</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>BITTE WARTEN ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Gerätefehler</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>Initialisierung</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>Annahme</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Ausgabe leer</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Kassette überfüllt</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Recycler überfüllt</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Kassette eingesetzt</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Kassette entnommen</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>Auswurf</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>Annahme wird beendet</translation>
    </message>
    <message>
        <source>Falta</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Entregado</source>
        <translation>Gegeben</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Wechselgeld</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>TavorixAgent-Einstellungen</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Dateiordner</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Einstellungspasswort</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Verkauf im Vordergrund zeigen</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Agent beenden</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Vordergrund-Intervall</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>Das Passwort konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Wählen Sie einen Ordner</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>Sie müssen den Dateiordner festlegen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Position auf dem Bildschirm (Koordinaten)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Aktuelle Position erfassen</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Millisekunden:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Tavorix-Ordner</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>ORDNER WÄHLEN</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>Der Pfad des gewählten Ordners hat %1 Zeichen, gespeichert werden können nur %2: Wählen Sie einen Ordner mit einem kürzeren Pfad.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Einstellungspasswort</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Dezimalstellen</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Falsches Passwort</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Betrag </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Dezimalstellen</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Zeichen</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Tippen Sie auf ein Feld, um den gewählten Buchstaben zu setzen; tippen Sie zweimal für eine feste Ziffer.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Wert eingeben</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix: Betrag eingeben</translation>
    </message>
</context>
<context>
    <name>TFOpcionesMenu</name>
    <message>
        <source>Opciones</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Tavorix-Menü</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Leertaste</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>KEIN WECHSELGELD</translation>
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
        <translation>Betrag eingeben</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Leeren</translation>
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
        <translation>Sie sind für diesen Vorgang nicht berechtigt</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>Der Benutzer existiert nicht</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Starten Sie die Anwendung neu, damit die Änderungen wirksam werden</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Münzkassette entnehmen?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Geben Sie das Einstellungspasswort ein</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>der Ordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>Der Barcode-Verkauf konnte nicht in %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Ungültiger QR-Zahlungscode: keine Zahlung</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Zahlung läuft</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>TfrmUsuarioPassword</name>
    <message>
        <source>SE REQUIERE AUTENTIFICACIÓN</source>
        <translation>ANMELDUNG ERFORDERLICH</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Atendiendo la petición %1</source>
        <translation>Anfrage %1 wird bearbeitet</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>Verbindung zum Gerät wird hergestellt...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>Das Gerät antwortet nicht seit %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Nicht zugestellte Antworten: %1</translation>
    </message>
</context>
</TS>
