<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="es_ES">
<context>
    <name>Arranque</name>
    <message>
        <source>Los ajustes (%1) son de otro usuario o los pueden cambiar otros usuarios: Tavorix no arranca.
Corríjalo con: %2</source>
        <translation>Les paramètres (%1) appartiennent à un autre utilisateur ou d&apos;autres utilisateurs peuvent les modifier&#xa0;: Tavorix ne démarre pas.
Corrigez-les avec&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No se puede leer la configuración %1. Se usan los valores por defecto.</source>
        <translation>Impossible de lire la configuration %1. Les valeurs par défaut sont utilisées.</translation>
    </message>
    <message>
        <source>No se puede leer la configuración; se ha guardado como %1 y se usan los valores por defecto.</source>
        <translation>Impossible de lire la configuration&#xa0;; elle a été conservée sous %1 et les valeurs par défaut sont utilisées.</translation>
    </message>
    <message>
        <source>No existe el directorio de ficheros %1</source>
        <translation>Le dossier des fichiers %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>No se ha podido escribir la petición en %1</source>
        <translation>Impossible d&apos;écrire la demande dans %1</translation>
    </message>
    <message>
        <source>La ruta de %1 de la configuración tiene más de %2 caracteres y no se usa: elija un directorio con una ruta más corta.</source>
        <translation>Le chemin de %1 dans la configuration dépasse %2 caractères et n&apos;est pas utilisé&#xa0;: choisissez un dossier au chemin plus court.</translation>
    </message>
    <message>
        <source>El identificador «%1» de la configuración no se puede usar. %2 Cámbielo en la configuración: hasta entonces no se envían peticiones.</source>
        <translation>L&apos;identifiant «&#xa0;%1&#xa0;» de la configuration ne peut pas être utilisé. %2 Modifiez-le dans la configuration&#xa0;: d&apos;ici là, aucune demande n&apos;est envoyée.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: separa directorios.</source>
        <translation>L&apos;identifiant ne peut pas contenir «&#xa0;%1&#xa0;»&#xa0;: ce caractère sépare les dossiers.</translation>
    </message>
    <message>
        <source>El identificador no puede tener caracteres de control (%1).</source>
        <translation>L&apos;identifiant ne peut pas contenir de caractères de contrôle (%1).</translation>
    </message>
    <message>
        <source>El identificador no puede tener puntos: Tavorix lee el nombre de la petición sólo hasta el primer punto.</source>
        <translation>L&apos;identifiant ne peut pas contenir de points&#xa0;: Tavorix ne lit le nom de la demande que jusqu&apos;au premier point.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: no puede formar parte de un nombre de fichero.</source>
        <translation>L&apos;identifiant ne peut pas contenir «&#xa0;%1&#xa0;»&#xa0;: ce caractère ne peut pas faire partie d&apos;un nom de fichier.</translation>
    </message>
    <message>
        <source>El identificador no puede tener «%1»: la página de códigos %2 no lo tiene.</source>
        <translation>L&apos;identifiant ne peut pas contenir «&#xa0;%1&#xa0;»&#xa0;: la page de codes %2 ne contient pas ce caractère.</translation>
    </message>
</context>
<context>
    <name>TBEAlerta</name>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>SYSTÈME ARRÊTÉ. LA CASSETTE DE PIÈCES EST PLEINE. TOUCHEZ CETTE BARRE POUR RETIRER LA CASSETTE DE PIÈCES</translation>
    </message>
    <message>
        <source>CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE MONEDAS</source>
        <translation>CASSETTE DE PIÈCES PRESQUE PLEINE. TOUCHEZ CETTE BARRE POUR RETIRER LA CASSETTE DE PIÈCES</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>SYSTÈME ARRÊTÉ. LA CASSETTE DE BILLETS EST PLEINE. TOUCHEZ CETTE BARRE POUR RETIRER LA CASSETTE DE BILLETS</translation>
    </message>
    <message>
        <source>CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL CASETE DE BILLETES</source>
        <translation>CASSETTE DE BILLETS PRESQUE PLEINE. TOUCHEZ CETTE BARRE POUR RETIRER LA CASSETTE DE BILLETS</translation>
    </message>
    <message>
        <source>SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>SYSTÈME ARRÊTÉ. LE DISTRIBUTEUR DE PIÈCES EST PLEIN. TOUCHEZ CETTE BARRE POUR AJUSTER LES NIVEAUX</translation>
    </message>
    <message>
        <source>DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>DISTRIBUTEUR DE PIÈCES PRESQUE PLEIN. TOUCHEZ CETTE BARRE POUR AJUSTER LES NIVEAUX</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS</source>
        <translation>NIVEAUX DE PIÈCES DÉSÉQUILIBRÉS</translation>
    </message>
    <message>
        <source>NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NIVEAUX DE PIÈCES DÉSÉQUILIBRÉS. TOUCHEZ CETTE BARRE POUR AJUSTER LES NIVEAUX</translation>
    </message>
    <message>
        <source>MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>PIÈCE INHIBÉE. TOUCHEZ CETTE BARRE POUR AJUSTER LES NIVEAUX</translation>
    </message>
    <message>
        <source>NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES</source>
        <translation>NIVEAU DE PIÈCES / BILLETS SOUS LE MINIMUM. TOUCHEZ CETTE BARRE POUR AJUSTER LES NIVEAUX</translation>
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
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TDlgAskTipoPieza</name>
    <message>
        <source>Seleccione Tipo</source>
        <translation>Choisissez le type</translation>
    </message>
    <message>
        <source>Monedas</source>
        <translation>Pièces</translation>
    </message>
    <message>
        <source>Billetes</source>
        <translation>Billets</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TDlgBarraAlertas</name>
    <message>
        <source>Cerrar</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TDlgConfiguracion</name>
    <message>
        <source>No se encuentra el servicio de impresión (CUPS)</source>
        <translation>Le service d&apos;impression (CUPS) est introuvable</translation>
    </message>
    <message>
        <source>Escriba en «IP / Host» la dirección del Tavorix.</source>
        <translation>Saisissez l&apos;adresse du Tavorix dans «&#xa0;IP / Host&#xa0;».</translation>
    </message>
    <message>
        <source>La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).</source>
        <translation>L&apos;adresse «&#xa0;%1&#xa0;» n&apos;est pas valide. Saisissez seulement le nom ou l&apos;IP du Tavorix et, si besoin, «&#xa0;:port&#xa0;» (par exemple 192.168.1.50:8443).</translation>
    </message>
    <message>
        <source>El directorio de peticiones «%1» no existe o no responde.</source>
        <translation>Le dossier des demandes «&#xa0;%1&#xa0;» n&apos;existe pas ou ne répond pas.</translation>
    </message>
    <message>
        <source>«%1» no es un directorio. Seleccione el directorio de peticiones.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un dossier. Sélectionnez le dossier des demandes.</translation>
    </message>
    <message>
        <source>No se pueden crear ficheros en el directorio de peticiones «%1». Compruebe sus permisos.</source>
        <translation>Impossible de créer des fichiers dans le dossier des demandes «&#xa0;%1&#xa0;». Vérifiez ses droits d&apos;accès.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Web Service</source>
        <translation>Service web</translation>
    </message>
    <message>
        <source>Enlace</source>
        <translation>Liaison</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Impresora</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>IP / Host</source>
        <translation>IP / Host</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Configuración de los directorios de los ficheros</source>
        <translation>Dossiers des fichiers échangés</translation>
    </message>
    <message>
        <source>Directorio de peticiones</source>
        <translation>Dossier des demandes</translation>
    </message>
    <message>
        <source>Directorio de respuestas</source>
        <translation>Dossier des réponses</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Configuración EAN13</source>
        <translation>Format EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra  EAN13</source>
        <translation>Utiliser les codes-barres EAN13</translation>
    </message>
    <message>
        <source>Utilizar códigos de barra QR para realizar pagos</source>
        <translation>Utiliser les codes QR pour les paiements</translation>
    </message>
    <message>
        <source>Peticiones y respuestas</source>
        <translation>Demandes et réponses</translation>
    </message>
    <message>
        <source>Usar respuestas nativas del webservice</source>
        <translation>Utiliser les réponses natives du service web</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Solicitar usuario para entrar al menú</source>
        <translation>Demander l&apos;utilisateur pour ouvrir le menu</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Lanzar splash cuando se solicite ajuste</source>
        <translation>Afficher le splash sur demande d&apos;ajustement</translation>
    </message>
    <message>
        <source>Visualización</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Arrancar minimizado</source>
        <translation>Démarrer réduit</translation>
    </message>
    <message>
        <source>Validar por pantalla cambios no disponibles</source>
        <translation>Confirmer à l&apos;écran l&apos;absence de monnaie</translation>
    </message>
    <message>
        <source>Operaciones con efectivo</source>
        <translation>Opérations en espèces</translation>
    </message>
    <message>
        <source>Generar respuesta de venta al superar el importe total</source>
        <translation>Écrire la réponse de vente si le total est dépassé</translation>
    </message>
    <message>
        <source>Importar operaciones manuales realizadas desde Tavorix</source>
        <translation>Importer les opérations manuelles faites sur le Tavorix</translation>
    </message>
    <message>
        <source>Seleccione impresora</source>
        <translation>Sélectionnez l&apos;imprimante</translation>
    </message>
    <message>
        <source>Usa protocolo ESC/POS</source>
        <translation>Utilise le protocole ESC/POS</translation>
    </message>
    <message>
        <source>Seleccione el directorio</source>
        <translation>Sélectionnez le dossier</translation>
    </message>
    <message>
        <source>Testeando..</source>
        <translation>Test en cours..</translation>
    </message>
    <message>
        <source>Conexión correcta</source>
        <translation>Connexion réussie</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Debe seleccionar los directorios de enlace</source>
        <translation>Vous devez sélectionner les dossiers de liaison</translation>
    </message>
    <message>
        <source>La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, cifras y los signos del teclado.</source>
        <translation>Le mot de passe du Tavorix contient des caractères impossibles à enregistrer. Utilisez des lettres, des chiffres et les signes du clavier.</translation>
    </message>
    <message>
        <source>El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).</source>
        <translation>Le format EAN13 exige les 12 positions et au moins un (I) ou un (D).</translation>
    </message>
    <message>
        <source>Consultando la versión del Tavorix..</source>
        <translation>Lecture de la version du Tavorix..</translation>
    </message>
    <message>
        <source>La funcionalidad de pago con código QR no está disponible en la versión de su Tavorix (%1)
Contacte con su distribuidor para actualizar su Tavorix.</source>
        <translation>Le paiement par code QR n&apos;est pas disponible dans la version de votre Tavorix (%1)
Contactez votre revendeur pour mettre à jour votre Tavorix.</translation>
    </message>
    <message>
        <source>No se han podido guardar los ajustes en %1.</source>
        <translation>Impossible d&apos;enregistrer les paramètres dans %1.</translation>
    </message>
</context>
<context>
    <name>TDlgEntradaTecladoAlfa</name>
    <message>
        <source>Introduzca un texto</source>
        <translation>Saisissez un texte</translation>
    </message>
</context>
<context>
    <name>TDlgMensaje</name>
    <message>
        <source>ESPERE POR FAVOR ...</source>
        <translation>VEUILLEZ PATIENTER ...</translation>
    </message>
</context>
<context>
    <name>TDlgProgresoOperacion</name>
    <message>
        <source>Error conexión</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <source>Desconectado</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Error dispositivo</source>
        <translation>Erreur de l&apos;appareil</translation>
    </message>
    <message>
        <source>Inicializando</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <source>Conectado</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Configurando</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Activado</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>En Aceptación</source>
        <translation>Acceptation</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Paiement</translation>
    </message>
    <message>
        <source>Traspasando</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>Dispensador Vacío</source>
        <translation>Distributeur vide</translation>
    </message>
    <message>
        <source>Exceso niveles casete</source>
        <translation>Cassette trop pleine</translation>
    </message>
    <message>
        <source>Exceso niveles reciclador</source>
        <translation>Recycleur trop plein</translation>
    </message>
    <message>
        <source>Casete Introducido</source>
        <translation>Cassette insérée</translation>
    </message>
    <message>
        <source>Casete Retirado</source>
        <translation>Cassette retirée</translation>
    </message>
    <message>
        <source>Expulsando</source>
        <translation>Éjection</translation>
    </message>
    <message>
        <source>Parando Aceptación</source>
        <translation>Arrêt de l&apos;acceptation</translation>
    </message>
    <message>
        <source>Falta</source>
        <translation>Reste</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Entregado</source>
        <translation>Versé</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Monnaie</translation>
    </message>
</context>
<context>
    <name>TEConfig</name>
    <message>
        <source>Configuración TavorixAgent</source>
        <translation>Configuration TavorixAgent</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Directorio de ficheros</source>
        <translation>Dossier des fichiers</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Password de configuración</source>
        <translation>Code de configuration</translation>
    </message>
    <message>
        <source>Mostrar venta en primer plano</source>
        <translation>Afficher la vente au premier plan</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Salir a Windows</source>
        <translation>Quitter l&apos;agent</translation>
    </message>
    <message>
        <source>Refresco del primer plano</source>
        <translation>Intervalle du premier plan</translation>
    </message>
    <message>
        <source>No se ha podido guardar el password</source>
        <translation>Impossible d&apos;enregistrer le code</translation>
    </message>
    <message>
        <source>Seleccionar un directorio</source>
        <translation>Sélectionnez un dossier</translation>
    </message>
    <message>
        <source>No se ha podido guardar la configuración en %1</source>
        <translation>Impossible d&apos;enregistrer la configuration dans %1</translation>
    </message>
    <message>
        <source>Debe configurar el directorio para los ficheros</source>
        <translation>Vous devez définir le dossier des fichiers</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Directorios</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Seguridad</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id&#xa0;:</translation>
    </message>
    <message>
        <source>Posición en pantalla (coordenadas)</source>
        <translation>Position à l&apos;écran (coordonnées)</translation>
    </message>
    <message>
        <source>Capturar posición actual</source>
        <translation>Capturer la position actuelle</translation>
    </message>
    <message>
        <source>X / Y:</source>
        <translation>X / Y&#xa0;:</translation>
    </message>
    <message>
        <source>Milisegundos:</source>
        <translation>Millisecondes&#xa0;:</translation>
    </message>
    <message>
        <source>Venta</source>
        <translation>Vente</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Directorio de Tavorix.exe</source>
        <translation>Dossier du Tavorix</translation>
    </message>
    <message>
        <source>SELECCIONAR UN DIRECTORIO</source>
        <translation>SÉLECTIONNER UN DOSSIER</translation>
    </message>
    <message>
        <source>La ruta del directorio elegido tiene %1 caracteres y sólo se pueden guardar %2: elija un directorio con una ruta más corta.</source>
        <translation>Le chemin du dossier choisi compte %1 caractères et seuls %2 peuvent être enregistrés&#xa0;: choisissez un dossier au chemin plus court.</translation>
    </message>
</context>
<context>
    <name>TEEntradaImporte</name>
    <message>
        <source>Password de configuración</source>
        <translation>Code de configuration</translation>
    </message>
    <message>
        <source>Importe</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Decimales</source>
        <translation>Décimales</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Code incorrect</translation>
    </message>
</context>
<context>
    <name>TEditorEAN13</name>
    <message>
        <source>(I) Importe </source>
        <translation>(I) Montant </translation>
    </message>
    <message>
        <source>(D) Decimales</source>
        <translation>(D) Décimales</translation>
    </message>
    <message>
        <source>(X) Carácter</source>
        <translation>(X) Caractère</translation>
    </message>
    <message>
        <source>Toque una casilla para poner la letra elegida; tóquela dos veces para poner una cifra fija.</source>
        <translation>Touchez une case pour y mettre la lettre choisie&#xa0;; touchez-la deux fois pour y mettre un chiffre fixe.</translation>
    </message>
    <message>
        <source>Entrar valor</source>
        <translation>Saisissez une valeur</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Tavorix: introducir importe</source>
        <translation>Tavorix&#xa0;: saisir le montant</translation>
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
        <translation>Retour</translation>
    </message>
    <message>
        <source>Menú Tavorix</source>
        <translation>Menu Tavorix</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>TNavegadorCarpetas</name>
    <message>
        <source>Buscar en:</source>
        <translation>Regarder dans&#xa0;:</translation>
    </message>
    <message>
        <source>Directorio:</source>
        <translation>Dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Type&#xa0;:</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TTecladoPantalla</name>
    <message>
        <source>Borrar</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Espace</translation>
    </message>
</context>
<context>
    <name>TVentanaDispositivo</name>
    <message>
        <source>Diagnóstico</source>
        <translation>Diagnostic</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TfrmCambioNoDisponible</name>
    <message>
        <source>CAMBIO NO DISPONIBLE</source>
        <translation>MONNAIE INDISPONIBLE</translation>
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
        <translation>Saisissez le montant</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Borrar</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Vaciar</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No tiene permiso para ejecutar esta operación</source>
        <translation>Vous n&apos;êtes pas autorisé à effectuer cette opération</translation>
    </message>
    <message>
        <source>El usuario no existe</source>
        <translation>L&apos;utilisateur n&apos;existe pas</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Menú</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Debe reiniciar la aplicación para que los cambios tengan efecto</source>
        <translation>Redémarrez l&apos;application pour appliquer les modifications</translation>
    </message>
    <message>
        <source>¿Retirar casete de monedas?</source>
        <translation>Retirer la cassette de pièces&#xa0;?</translation>
    </message>
    <message>
        <source>Introduzca el password de configuración</source>
        <translation>Saisissez le code de configuration</translation>
    </message>
    <message>
        <source>Password incorrecto</source>
        <translation>Code incorrect</translation>
    </message>
    <message>
        <source>no se puede escribir en la carpeta</source>
        <translation>impossible d&apos;écrire dans le dossier</translation>
    </message>
    <message>
        <source>la carpeta no existe</source>
        <translation>le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>No se ha podido escribir la venta del código de barras en %1: %2</source>
        <translation>Impossible d&apos;écrire la vente du code-barres dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Código QR de pago no válido: no se paga</source>
        <translation>Code QR de paiement non valide&#xa0;: aucun paiement</translation>
    </message>
    <message>
        <source>Pagando</source>
        <translation>Paiement en cours</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Sí</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>TfrmUsuarioPassword</name>
    <message>
        <source>SE REQUIERE AUTENTIFICACIÓN</source>
        <translation>AUTHENTIFICATION REQUISE</translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Atendiendo la petición %1</source>
        <translation>Traitement de la demande %1</translation>
    </message>
    <message>
        <source>Conectando con el dispositivo...</source>
        <translation>Connexion à l&apos;appareil...</translation>
    </message>
    <message>
        <source>Preparado</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>El dispositivo no responde desde %1</source>
        <translation>L&apos;appareil ne répond pas depuis %1</translation>
    </message>
    <message>
        <source>Respuestas pendientes de entregar: %1</source>
        <translation>Réponses en attente de remise : %1</translation>
    </message>
</context>
</TS>
