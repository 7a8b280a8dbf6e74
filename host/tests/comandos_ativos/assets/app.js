console.log("olá");
