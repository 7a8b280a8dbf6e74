import { useEffect, useState } from 'preact/hooks';
import { api, ehDono, ErroApi, useConsulta, type PropsPagina } from '../../core';
import { Carregando, Dialogo, LinhaStatus, Pilula, Secao, useAcao } from '../../kit';
import { AvatarPessoa } from './Administracao';
import { caminhoBot, consultaModeradores } from './consultas';
import { idDiscordValido, lerPessoa, lerPessoas, soDigitos, type Pessoa } from './regras';
import './identidade.css';

/** People the bot treats as admins on Discord, shown on the roles page. */
export function AdminsDiscord({ assinatura: registro, recarregar }: PropsPagina) {
  const id = registro.assinatura.id;
  const dono = ehDono(registro);
  const lido = useConsulta(consultaModeradores, [id]);
  const acao = useAcao();
  const [abrindo, setAbrindo] = useState(false);
  const pessoas = lido.dados === undefined ? null : lerPessoas(lido.dados);

  const mudar = (fazer: () => Promise<unknown>, sucesso: string) =>
    acao.rodar(async () => {
      await fazer();
      await lido.recarregar();
      await recarregar();
    }, sucesso);

  return (
    <Secao
      rotulo="Administradores no Discord"
      descricao="Pessoas que o bot trata como admin (aprovam, entregam, usam os comandos de equipe), mesmo sem cargo."
      guia="secao-admins-discord"
    >
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {pessoas === null ? (
        <Carregando />
      ) : pessoas.length === 0 ? (
        <p class="identidade-vazio">Sem pessoas adicionadas ainda</p>
      ) : (
        <ul class="identidade-chips" aria-label="Administradores no Discord">
          {pessoas.map((p) => (
            <li key={p.id} class="identidade-chip">
              <AvatarPessoa pessoa={p} />
              <span>{p.username ?? p.discord_id}</span>
              {dono ? (
                <button
                  type="button"
                  class="botao-texto"
                  aria-label={`Tirar ${p.username ?? p.discord_id} dos administradores`}
                  disabled={acao.ocupado}
                  onClick={() =>
                    void mudar(
                      () =>
                        api('DELETE', caminhoBot(id, `moderadores/${encodeURIComponent(p.id)}`)),
                      `${p.username ?? 'A pessoa'} não administra mais o bot.`,
                    )
                  }
                >
                  ×
                </button>
              ) : null}
            </li>
          ))}
        </ul>
      )}
      {dono && pessoas !== null ? (
        <button type="button" class="botao" onClick={() => setAbrindo(true)}>
          + Adicionar pessoa
        </button>
      ) : null}
      {abrindo && pessoas !== null ? (
        <DialogoAdicionarPessoa
          assinatura={id}
          listadas={pessoas}
          aoFechar={() => setAbrindo(false)}
          aoAdicionar={async (discordId) => {
            const ok = await mudar(
              () => api('POST', caminhoBot(id, 'moderadores'), { discord_id: discordId }),
              'Adicionado.',
            );
            if (ok) setAbrindo(false);
          }}
          ocupado={acao.ocupado}
          erro={acao.erro}
        />
      ) : null}
    </Secao>
  );
}

type Busca =
  | { estado: 'nada' }
  | { estado: 'listada' }
  | { estado: 'buscando' }
  | { estado: 'achei'; pessoa: Pessoa }
  | { estado: 'sumida' }
  | { estado: 'falhou'; texto: string };

function DialogoAdicionarPessoa({
  assinatura,
  listadas,
  aoFechar,
  aoAdicionar,
  ocupado,
  erro,
}: {
  assinatura: string;
  listadas: readonly Pessoa[];
  aoFechar: () => void;
  aoAdicionar: (discordId: string) => Promise<void>;
  ocupado: boolean;
  erro: string | null;
}) {
  const [valor, setValor] = useState('');
  const [busca, setBusca] = useState<Busca>({ estado: 'nada' });
  const valido = idDiscordValido(valor);
  const listada = valido && listadas.some((p) => p.discord_id === valor);

  useEffect(() => {
    if (!valido) return setBusca({ estado: 'nada' });
    if (listada) return setBusca({ estado: 'listada' });
    let vivo = true;
    setBusca({ estado: 'buscando' });
    api<unknown>(
      'GET',
      caminhoBot(assinatura, `discord-usuario?discord_id=${encodeURIComponent(valor)}`),
    ).then(
      (r) => {
        if (!vivo) return;
        const p = lerPessoa(r);
        setBusca(p ? { estado: 'achei', pessoa: p } : { estado: 'sumida' });
      },
      (e: unknown) => {
        if (!vivo) return;
        // Not found is no error: the id can still be added.
        if (e instanceof ErroApi && (e.status === 404 || e.status === 422))
          setBusca({ estado: 'sumida' });
        else setBusca({ estado: 'falhou', texto: e instanceof Error ? e.message : String(e) });
      },
    );
    return () => {
      vivo = false;
    };
  }, [assinatura, valor, valido, listada]);

  return (
    <Dialogo
      titulo="Adicionar pessoa"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={!valido || listada || ocupado}
            onClick={() => void aoAdicionar(valor)}
          >
            Adicionar
          </button>
        </>
      }
    >
      <p>Cole o ID do Discord da pessoa. Ela vira admin do bot no servidor.</p>
      <input
        class="campo"
        inputMode="numeric"
        aria-label="ID do Discord da pessoa"
        placeholder="ID do Discord (ex.: 123456789012345678)"
        value={valor}
        onInput={(e) => {
          const limpo = soDigitos(e.currentTarget.value);
          e.currentTarget.value = limpo;
          setValor(limpo);
        }}
      />
      <div class="identidade-busca" aria-live="polite">
        {busca.estado === 'listada' ? <p>Essa pessoa já está na lista.</p> : null}
        {busca.estado === 'buscando' ? <p>Carregando…</p> : null}
        {busca.estado === 'achei' ? (
          <div class="identidade-pessoa">
            <AvatarPessoa pessoa={busca.pessoa} />
            <strong>{busca.pessoa.username ?? busca.pessoa.discord_id}</strong>
            <Pilula tom="ok">achei</Pilula>
          </div>
        ) : null}
        {busca.estado === 'sumida' ? (
          <p>Não deu pra ver o perfil agora — dá pra adicionar assim mesmo.</p>
        ) : null}
        {busca.estado === 'falhou' ? <p>{busca.texto}</p> : null}
      </div>
      <p class="dica">
        O ID aparece com o Modo Desenvolvedor do Discord ligado: botão direito na pessoa › Copiar
        ID.
      </p>
      <LinhaStatus erro={erro} />
    </Dialogo>
  );
}
