<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>Le impostazioni (%1) appartengono a un altro utente o altri utenti possono modificarle: Tavorix non si avvia.
Correggere con: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>Impossibile leggere la configurazione %1. Si usano i valori predefiniti.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>Impossibile leggere la configurazione; è stata conservata come %1 e si usano i valori predefiniti.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>La cartella dei file %1 non esiste</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>Impossibile scrivere la richiesta in %1</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>Il percorso di %1 nella configurazione supera i %2 caratteri e non viene usato: scegliere una cartella con un percorso più corto.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>L&apos;identificativo «%1» della configurazione non si può usare. %2 Cambiarlo nella configurazione: fino ad allora non vengono inviate richieste.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>L&apos;identificativo non può contenere «%1»: separa le cartelle.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>L&apos;identificativo non può contenere caratteri di controllo (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>L&apos;identificativo non può contenere punti: Tavorix legge il nome della richiesta solo fino al primo punto.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>L&apos;identificativo non può contenere «%1»: non può far parte di un nome di file.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>L&apos;identificativo non può contenere «%1»: la tabella codici %2 non lo contiene.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SISTEMA FERMO. LA CASSETTA MONETE È PIENA. TOCCARE QUESTA BARRA PER RIMUOVERE LA CASSETTA MONETE</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>CASSETTA MONETE QUASI PIENA. TOCCARE QUESTA BARRA PER RIMUOVERE LA CASSETTA MONETE</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SISTEMA FERMO. LA CASSETTA BANCONOTE È PIENA. TOCCARE QUESTA BARRA PER RIMUOVERE LA CASSETTA BANCONOTE</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>CASSETTA BANCONOTE QUASI PIENA. TOCCARE QUESTA BARRA PER RIMUOVERE LA CASSETTA BANCONOTE</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SISTEMA FERMO. L&apos;EROGATORE MONETE È PIENO. TOCCARE QUESTA BARRA PER REGOLARE I LIVELLI</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>EROGATORE MONETE QUASI PIENO. TOCCARE QUESTA BARRA PER REGOLARE I LIVELLI</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>LIVELLI MONETE SBILANCIATI</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>LIVELLI MONETE SBILANCIATI. TOCCARE QUESTA BARRA PER REGOLARE I LIVELLI</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>MONETA INIBITA. TOCCARE QUESTA BARRA PER REGOLARE I LIVELLI</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>LIVELLO MONETE / BANCONOTE SOTTO IL MINIMO. TOCCARE QUESTA BARRA PER REGOLARE I LIVELLI</translation>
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
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Selezionare il tipo</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Monete</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Banconote</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>Servizio di stampa (CUPS) non trovato</translation>
    </message>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Scrivere l&apos;indirizzo del Tavorix in «IP / Host».</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>L&apos;indirizzo «%1» non è valido. Scrivere solo il nome o l&apos;IP del Tavorix e, se serve, «:porta» (per esempio 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>La cartella delle richieste «%1» non esiste o non risponde.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>«%1» non è una cartella. Selezionare la cartella delle richieste.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>Impossibile creare file nella cartella delle richieste «%1». Verificarne i permessi.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Web Service</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Collegamento</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Stampante</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Cambia</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Prova</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Cartelle dei file scambiati</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Cartella delle richieste</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Cartella delle risposte</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>Formato EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>Usare codici a barre EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>Usare codici QR per i pagamenti</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Richieste e risposte</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Usare le risposte native del web service</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Chiedere l&apos;utente per aprire il menu</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sicurezza</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Mostrare lo splash alla richiesta di regolazione</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Visualizzazione</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Avviare minimizzato</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Confermare a schermo il resto non disponibile</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Operazioni in contanti</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Generare la risposta di vendita se si supera il totale</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Importare le operazioni manuali fatte sul Tavorix</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Selezionare la stampante</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Usa il protocollo ESC/POS</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Selezionare la cartella</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>Prova in corso..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Connessione riuscita</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>Occorre selezionare le cartelle di collegamento</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>La password del Tavorix contiene caratteri che non si possono salvare. Usare lettere, cifre e i segni della tastiera.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>Il formato EAN13 richiede tutte le 12 posizioni e almeno una (I) o una (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>Lettura della versione del Tavorix..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>Il pagamento con codice QR non è disponibile nella versione del suo Tavorix (%1)
Contattare il distributore per aggiornare il Tavorix.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>Impossibile salvare le impostazioni in %1.</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Inserire un testo</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>ATTENDERE PREGO ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Errore di connessione</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Disconnesso</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Errore dispositivo</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>Inizializzazione</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Connesso</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Attivato</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>In accettazione</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Pagamento</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>Trasferimento</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Erogatore vuoto</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Eccesso cassetta</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Eccesso riciclatore</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Cassetta inserita</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Cassetta rimossa</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>Espulsione</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>Arresto accettazione</translation>
    </message>
    <message>
        <source>Falta</source>
        <translation>Mancano</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>Entregado</source>
        <translation>Versato</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Resto</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>Configurazione TavorixAgent</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identificativo</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Cambia</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Cartella dei file</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Password di configurazione</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Mostrare la vendita in primo piano</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Chiudi l&apos;agente</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Intervallo di primo piano</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>Impossibile salvare la password</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Selezionare una cartella</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>Impossibile salvare la configurazione in %1</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>Occorre impostare la cartella dei file</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Cartelle</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sicurezza</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Posizione sullo schermo (coordinate)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Cattura la posizione attuale</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Millisecondi:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Vendita</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Cartella del Tavorix</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>SELEZIONARE UNA CARTELLA</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>Il percorso della cartella scelta ha %1 caratteri e se ne possono salvare solo %2: scegliere una cartella con un percorso più corto.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Password di configurazione</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Importo</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Invio</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Configura</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Decimali</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Password errata</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Importo </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Decimali</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Carattere</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Toccare una casella per inserire la lettera scelta; toccarla due volte per inserire una cifra fissa.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Inserire un valore</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix: inserire l&apos;importo</translation>
    </message>
</context>
<context>
    <name>TFOpcionesMenu</name>
    <message>
        <source>Opciones</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Menu Tavorix</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Cerca in:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Cartella:</translation>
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
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Maiusc</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Spazio</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnostica</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>RESTO NON DISPONIBILE</translation>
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
        <translation>Inserire l&apos;importo</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Invio</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No tiene permiso para ejecutar esta operación</source>
        <translation>Non ha il permesso di eseguire questa operazione</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>L&apos;utente non esiste</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimizza</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Riavviare l&apos;applicazione per rendere effettive le modifiche</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Rimuovere la cassetta monete?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Inserire la password di configurazione</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Password errata</translation>
    </message>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>impossibile scrivere nella cartella</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>la cartella non esiste</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>Impossibile scrivere la vendita del codice a barre in %1: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Codice QR di pagamento non valido: non si paga</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Pagamento in corso</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Sì</translation>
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
        <translation>AUTENTICAZIONE RICHIESTA</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utente</translation>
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
        <translation>Gestione della richiesta %1</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>Connessione al dispositivo...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>Il dispositivo non risponde da %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Risposte da consegnare: %1</translation>
    </message>
</context>
</TS>
